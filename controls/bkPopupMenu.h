#pragma once
// The popup menu of every form and control of the system: checks items by tag, and when it pops up
// it sizes the menus' shared font to the pixels per inch of the form that owns it.

#include "platform/ui/Menus.h"

class TbkPopupMenu : public TPopupMenu {
 public:
  explicit TbkPopupMenu(TComponent* AOwner);

  // False until the menu first popped up.
  bool IsOpen() const { return FIsOpen; }

  // Depth first from Root (the menu's root when null): every item whose tag is Tag gets checked and
  // every other item visited unchecked; with UpdateParent a checked item's submenu ancestors are
  // checked too.
  void CheckByTag(int Tag, TMenuItem* Root = nullptr, bool UpdateParent = false);
  // Unchecks the direct children of Root (the menu's root when null); submenus are not entered.
  void UncheckAll(TMenuItem* Root = nullptr);

 protected:
  void DoPopup(TObject* Sender) override;

 private:
  bool FIsOpen = false;
};
