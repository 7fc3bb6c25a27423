#pragma once
// The popup menu of a bound control: command items on top ("Enter Value...", tag -1), then a value
// item for each whole value of a range, from the top down, optionally grouped into submenus
// (tag -999), with captions padded by figure spaces so that the numbers line up. Checking by value
// ticks only value items (and the submenus that hold them), never a command or a group of that tag.

#include <functional>
#include <string>
#include <vector>

#include "controls/bkCommon.h"
#include "controls/bkPopupMenu.h"

// The characters (code points) of a UTF-8 text.
int CharacterCount(const std::string& Text);
// Text padded on the left with U+2007 FIGURE SPACE to Width characters.
std::string PadWithFigureSpaces(const std::string& Text, int Width);

class TbkValuePopupMenu {
 public:
  // The menu is owned by Control and becomes its context menu; OnOpen runs each time it opens
  // (before it shows), the control's OnClose (raised with its ParameterName) each time it closed.
  TbkValuePopupMenu(TControl* Control, const std::string& ParameterName, std::function<void()> OnOpen,
                    const TbkPopupPopupMenuEvent& OnClose);

  TbkPopupMenu* Menu() const { return FMenu; }
  // Frees every item, submenus and their items included.
  void Clear();
  void AddCommand(const std::string& Caption, std::function<void()> Action);
  // A separator line at Index (appended for -1).
  void InsertSeparator(int Index = -1);

  struct TValueItems {
    int Max = 0, Min = 0;
    int Width = 0;                                 // captions are padded to it
    std::function<std::string(int)> Text;          // the caption of value I, before padding
    std::function<std::string(int)> GroupCaption;  // empty or unset: the top level
    std::function<void(int)> Choose;               // the user chose value I
  };
  // Value items from Max down to Min; a group caption other than the previous item's starts a
  // new submenu, the same caption keeps adding to the current one.
  void AddValueItems(const TValueItems& Items);
  // Ticks the value items whose tag is Value and the submenus that hold them; all else unticked.
  void CheckValue(int Value);

  // Raises one of the control's menu events (OnPopulatePopupMenu, OnPopupPopupMenu, ...).
  void Raise(const TbkPopupPopupMenuEvent& Event) const;
  // The value items' captions: Text of each value, then the control's OnGetTextMenu when assigned
  // (the slider's text event has the same form).
  std::function<std::string(int)> ItemTexts(std::function<std::string(int)> Text,
                                            const TbkGetTextMenuEvent& OnGetTextMenu) const;
  // The control's OnGetPopupGroup as group captions; none without a handler.
  std::function<std::string(int)> GroupCaptions(const TbkGetPopupGroupEvent& Event) const;
  // The end of every opening of a value menu: the tick when AutoCheck, then OnPopupPopupMenu.
  void Opened(bool AutoCheck, int Value, const TbkPopupPopupMenuEvent& OnPopupPopupMenu);

 private:
  TControl* FControl;
  const std::string& FParameterName;  // the control's
  TbkPopupMenu* FMenu;                // owned by the control
  std::vector<TMenuItem*> FCommands;
  std::vector<TMenuItem*> FGroups;
};
