#pragma once
// The maker's colour button: the pack's Office-style colour button with two swatches of its own
// (Steel Grey eighth, Cream last), a swatch window without a border, its parts scaled to the pixels
// per inch, and "Other Colors..." opening the colour dialog centred on the form that holds the
// button and kept inside its monitor's work area.

#include <memory>

#include "platform/ui/ColorDialog.h"
#include "platform/ui/OfficeColorButton.h"

class TbkOfficeColorButton : public TJvOfficeColorButton {
 public:
  explicit TbkOfficeColorButton(TComponent* AOwner);
  ~TbkOfficeColorButton() override;

  // The colour dialog while "Other Colors..." is open (null otherwise).
  TColorDialog* ColorDlg() const { return FColorDlg.get(); }

  void DropDown() override;
  void ChangeScale(int M, int D) override;
  void ShowColorDialog(TObject* Sender);
  void PlaceColorDialog(TObject* Sender);

 protected:
  void Loaded() override;

 private:
  std::unique_ptr<TColorDialog> FColorDlg;
};
