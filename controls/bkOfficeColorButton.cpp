/*
 * Adapts the Office-style colour button to fixed sizes, swatches and a colour dialog of its own.
 * Loaded routes the request for a colour dialog to ShowColorDialog, which creates FColorDlg; the
 * dialog's OnShow then runs PlaceColorDialog, and its answer arrives in the callback given to
 * Execute. A non-null FColorDlg doubles as the mark that a question is still open.
 */
#include "controls/bkOfficeColorButton.h"

#include "controls/bkCommonDraw.h"
#include "controls/bkCommonScreen.h"
#include "platform/ui/Forms.h"

TbkOfficeColorButton::TbkOfficeColorButton(TComponent* AOwner) : TJvOfficeColorButton(AOwner) {
  Properties().ShowDragBar = false;
  StandardColors().at(7) = "5063997=Steel Grey";
  StandardColors().at(39) = "clCream=Cream";
}

TbkOfficeColorButton::~TbkOfficeColorButton() = default;

void TbkOfficeColorButton::Loaded() {
  TJvOfficeColorButton::Loaded();
  OnShowOwnerColorDialog = [this](TObject* Sender) { ShowColorDialog(Sender); };
  Properties().CustomColorFont.SetHeight(-11);
  Properties().DefaultColorFont.SetHeight(-11);
}

void TbkOfficeColorButton::DropDown() {
  SetSwatchBorderStyle(bsNone);
  TJvOfficeColorButton::DropDown();
}

void TbkOfficeColorButton::ChangeScale(int M, int D) {
  TJvOfficeColorButton::ChangeScale(M, D);
  if (M == D) return;
  // M is the new pixels per inch itself.
  Properties().ArrowWidth = MulDiv(13, M, 96);
  // Computed from the sizes at 96 pixels per inch, not from the current ones, so repeated scaling
  // adds up no rounding errors: at 144 a swatch is 18 * 144 / 96 = 27.
  Properties().ColorSize = MulDiv(18, M, 96);
  Properties().ButtonHeight = MulDiv(25, M, 96);
  Properties().CustomColorFont.SetHeight(MulDiv(-11, M, 96));
  Properties().DefaultColorFont.SetHeight(MulDiv(-11, M, 96));
}

void TbkOfficeColorButton::ShowColorDialog(TObject*) {
  // Replacing FColorDlg now would destroy the dialog whose answer is still awaited.
  if (FColorDlg) return;
  // Made for this question, freed once it is answered (or with the button, which closes it).
  FColorDlg = std::make_unique<TColorDialog>(nullptr);
  FColorDlg->SetOptions(cdFullOpen);
  FColorDlg->SetColor(SelectedColor());
  FColorDlg->OnShow = [this](TObject* Sender) { PlaceColorDialog(Sender); };
  FColorDlg->Execute(GetParentForm(this), [this](bool Confirmed) {
    // Read out first, because the reset destroys the dialog that holds the colour.
    const TColor chosen = FColorDlg->Color();
    FColorDlg.reset();
    // The click that closed the dialog reaches nothing else.
    FlushMouseMessages();
    if (Confirmed) SetSelectedColor(chosen);
  });
}

void TbkOfficeColorButton::PlaceColorDialog(TObject*) {
  TForm* f = GetParentForm(this);
  TForm* dialog = FColorDlg ? FColorDlg->DialogForm() : nullptr;
  if (!f || !dialog) return;
  const TRect r = dialog->BoundsRect();
  TRect w;
  WorkAreaRect(w, f);
  // Centres on the form: Left 100, Width 800 and a dialog 300 wide give 100 + 250 = 350.
  int x = f->Left() + (f->Width() - r.Width()) / 2;
  int y = f->Top() + (f->Height() - r.Height()) / 2;
  if (x < w.Left) x = w.Left;
  if (y < w.Top) y = w.Top;
  // Applied after the left and top limits, so the right and bottom edges win when the dialog is
  // larger than the work area.
  if (x + r.Width() > w.Right) x = w.Right - r.Width();
  if (y + r.Height() > w.Bottom) y = w.Bottom - r.Height();
  dialog->SetBounds(x, y, r.Width(), r.Height());
}
