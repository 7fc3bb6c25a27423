#pragma once
// The text edit of the input-text dialog: the DPI font rule, its own Cut/Copy/Paste menu when the
// form gives it none, and bkText, which sets the text without a change event.

#include <string>

#include "controls/bkDpiFont.h"
#include "controls/bkPopupMenu.h"
#include "platform/ui/Edit.h"

class TbkEdit : public TbkDpiFont<TEdit> {
 public:
  explicit TbkEdit(TComponent* AOwner);
  ~TbkEdit() override;

  const std::string& bkText() const { return Text(); }
  // Sets the text with OnChange detached (put back also when setting fails).
  void SetbkText(const std::string& Value);
  // The edit's own menu; null when the form gave it one.
  TbkPopupMenu* Popup() const { return FPopup; }


 protected:
  void Loaded() override;

 private:
  void CreateEditPopup();
  void EditPopup(TObject* Sender);
  void EditItemClick(TObject* Sender);

  TbkPopupMenu* FPopup = nullptr;  // owned through the component list
};
