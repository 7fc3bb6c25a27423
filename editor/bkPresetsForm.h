#pragma once
// The "Load Preset" window: the preset files of the preset folder by name in three columns, picked
// with OK, Enter, a double click or "Open", deleted or shown in the file manager from the list's
// context menu. Borderless, dragged by its caption strip, sized and centred on the editor by its
// caller. A press of the left or right button into the host's window closes it as cancelled: the
// host gets that press itself, the browser holds no grab, so the host stays usable meanwhile.

#include <string>
#include <vector>

#include "controls/bkListBox.h"
#include "controls/bkPanel.h"
#include "controls/bkPopupMenu.h"
#include "controls/bkSpeedButton.h"
#include "controls/bkWindowCaption.h"
#include "editor/bkBaseForm.h"
#include "platform/ui/Timer.h"

// The preset files of a folder.
inline constexpr const char* PresetFileMask = "*.brisklowp";

class TfrmPresets : public TBaseForm {
 public:
  TfrmPresets(TComponent* AOwner, TForm* AParentForm, bool ACenter);
  ~TfrmPresets() override;

  TbkPanel* panMain = nullptr;
  TbkWindowCaption* lblCaption = nullptr;
  TbkListBox* lstPresets = nullptr;
  TbkSpeedButton* btnOK = nullptr;
  TbkSpeedButton* btnCancel = nullptr;
  TbkPopupMenu* popMenu = nullptr;
  TMenuItem* popMenu_Open = nullptr;
  TMenuItem* popMenu_Delete = nullptr;
  TMenuItem* popMenu_Explorer = nullptr;
  TTimer* Timer = nullptr;

  // The preset folder, with a trailing "/"; set before showing.
  const std::string& Folder() const { return FFolder; }
  void SetFolder(const std::string& Value) { FFolder = Value; }
  // The current preset's name, preselected when shown (letter case ignored).
  const std::string& PresetName() const { return FPresetName; }
  void SetPresetName(const std::string& Value) { FPresetName = Value; }
  // Folder and file name of the selected preset; empty when none is selected.
  std::string PresetFile() const;

  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
  void RefreshList();
  void UpdateOKButton();
  void btnOKClick(TObject* Sender);
  void btnCancelClick(TObject* Sender);
  void lstPresetsDblClick(TObject* Sender);
  void lstPresetsDrawItem(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State);
  void panMainResize(TObject* Sender);
  void lblCaptionMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void popMenuPopup(TObject* Sender);
  void popMenu_OpenClick(TObject* Sender);
  void popMenu_DeleteClick(TObject* Sender);
  void popMenu_ExplorerClick(TObject* Sender);
  // Every 100 ms while shown, where the screen's presses can't be watched: a button held over no
  // window of the plug-in, that was not pressed over one of them, closes the browser as cancelled.
  void TimerTimer(TObject* Sender);
  // A press anywhere on the screen, from the watch: one over no window of the plug-in closes the
  // browser as cancelled.
  void ScreenPress(TPoint P);

 private:
  void StopPressWatch();
  bool FWatchingPresses = false;
  std::string FFolder;
  std::string FPresetName;
  // The listed file names (with extension, without folder); an item's data value indexes it.
  std::vector<std::string> FileList;
  // A button went down over a window of the plug-in and is still held: moving out with it (a
  // drag, a selection) is no press into the host.
  bool FHeldFromInside = false;
};

// Deletes the file FileName of Folder, refusing a name that could lead out of the folder (one
// holding a path separator, or "." or ".."). A symbolic link goes itself: its target stays.
// True when the file is gone.
bool DeletePresetFile(const std::string& Folder, const std::string& FileName);
