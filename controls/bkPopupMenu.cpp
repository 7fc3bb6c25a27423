/*
 * Prepares the shared menu drawing and font for a popup menu and sets check marks across its item
 * tree.
 */
#include "controls/bkPopupMenu.h"

#include "controls/bkMenuDrawing.h"
#include "platform/ui/Forms.h"

TbkPopupMenu::TbkPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {
  InstallMenuItemDrawing();
  FIsOpen = false;
}

void TbkPopupMenu::DoPopup(TObject* Sender) {
  TPopupMenu::DoPopup(Sender);
  // A menu that belongs to no form takes the design resolution.
  const TForm* form = FindOwnerForm(this);
  const int ppi = form ? form->PixelsPerInch() : 96;
  // Scaled from the height at 96 pixels per inch: a form at 192 gives -26.
  PopupMenuFont().SetHeight(MulDiv(-13, ppi, 96));
  FIsOpen = true;
}

void TbkPopupMenu::CheckByTag(int Tag, TMenuItem* Root, bool UpdateParent) {
  TMenuItem* root = Root ? Root : Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* child = root->Items(i);
    if (child->Tag() == Tag) {
      child->SetChecked(true);
      if (UpdateParent)
        for (TMenuItem* p = child->Parent(); p && p->IsSubmenu(); p = p->Parent()) p->SetChecked(true);
    } else {
      child->SetChecked(false);
    }
    // Entered only after the child's own mark is settled, so a match further down can check this
    // submenu again through the parent loop and nothing unchecks it afterwards.
    if (child->IsSubmenu()) CheckByTag(Tag, child, UpdateParent);
  }
}

void TbkPopupMenu::UncheckAll(TMenuItem* Root) {
  TMenuItem* root = Root ? Root : Items();
  for (int i = 0; i < root->Count(); ++i) root->Items(i)->SetChecked(false);
}
