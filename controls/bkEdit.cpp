/*
 * A text edit that can be set from code without raising OnChange and that builds its own
 * Cut/Copy/Paste menu at load when none is assigned.
 */
#include "controls/bkEdit.h"

#include "platform/os/ScopeExit.h"
#include "platform/ui/Clipboard.h"

TbkEdit::TbkEdit(TComponent* AOwner) : TbkDpiFont<TEdit>(AOwner) {}

// Frees the menu while the edit's own part still exists, because the menu's handlers call back
// into it.
TbkEdit::~TbkEdit() {
  delete FPopup;
  FPopup = nullptr;
}

void TbkEdit::SetbkText(const std::string& Value) {
  TNotifyEvent saved = std::move(OnChange);
  OnChange = nullptr;
  const TScopeExit restore([&] { OnChange = std::move(saved); });
  SetText(Value);
}

void TbkEdit::Loaded() {
  TbkDpiFont<TEdit>::Loaded();
  // Checked after the inherited load, when a menu assigned by the form is already in place.
  if (!PopupMenu()) CreateEditPopup();
}

void TbkEdit::CreateEditPopup() {
  FPopup = new TbkPopupMenu(this);
  FPopup->OnPopup = [this](TObject* Sender) { EditPopup(Sender); };
  SetPopupMenu(FPopup);
  const char* captions[] = {"Cut", "Copy", "Paste"};
  for (int tag = 0; tag < 3; ++tag) {
    auto* item = new TMenuItem(FPopup);
    item->SetCaption(captions[tag]);
    // The tag picks the action in EditItemClick; EditPopup goes by the item's position, so the
    // order of the captions matters to both.
    item->SetTag(tag);
    item->OnClick = [this](TObject* Sender) { EditItemClick(Sender); };
    FPopup->Items()->Add(item);
  }
}

void TbkEdit::EditPopup(TObject*) {
  const bool selected = SelLength() > 0;
  FPopup->Items()->Items(0)->SetEnabled(selected);
  FPopup->Items()->Items(1)->SetEnabled(selected);
  FPopup->Items()->Items(2)->SetEnabled(Clipboard().HasText());
}

void TbkEdit::EditItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  switch (item->Tag()) {
    case 0: CutToClipboard(); break;
    case 1: CopyToClipboard(); break;
    case 2: PasteFromClipboard(); break;
    default: break;
  }
}
