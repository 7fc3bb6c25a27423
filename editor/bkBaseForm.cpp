#include "editor/bkBaseForm.h"

#include "core/bkCommon.h"
#include "editor/bkMonitorPPI.h"
#include "platform/ui/Screen.h"

TBaseForm::TBaseForm(TComponent* AOwner) : TForm(AOwner) {
  SetBounds(0, 0, 401, 289);
  SetColor(clBtnFace);
  Font().SetName("Segoe UI");
  Font().SetHeight(-12);
  SetScaled(false);
  SetPixelsPerInch(96);
  OnClick = [this](TObject* Sender) { FormClick(Sender); };
  ParentForm = nullptr;
  Center = false;
  InvalidatePoint(FSize);
  if (!Scaled()) SetPixelsPerInch(96);
}

TBaseForm::TBaseForm(TComponent* AOwner, TForm* AParentForm, bool ACenter) : TBaseForm(AOwner) {
  ParentForm = AParentForm;
  Center = ACenter;
  SetPopupParent(AParentForm);
  FFormActivated = false;
}

void TBaseForm::ScaleToPPI(int NewPPI, int OldPPI) {
  if (NewPPI == OldPPI) return;
  ScaleBy(NewPPI, OldPPI);
  SetPixelsPerInch(NewPPI);
}

void TBaseForm::DisableUpdate() { Perform(WM_SETREDRAW, 0, 0); }
void TBaseForm::EnableUpdate() { Perform(WM_SETREDRAW, 1, 0); }
void TBaseForm::RepaintWindow() { RedrawWindow(); }

void TBaseForm::MouseWheelFocus() {
  TPoint p;
  if (!Screen().GetCursorPos(p)) return;
  TWinControl* c = FindVCLWindow(p);
  if (!c) return;
  try {
    c->SetFocus();
  } catch (...) {
    // A control that cannot take the focus keeps it where it was.
  }
}

void TBaseForm::FormClick(TObject*) { MouseWheelFocus(); }

void TBaseForm::Activate() {
  TForm::Activate();
  FFormActivated = true;
  SetFocus();
}

void TBaseForm::DoShow() {
  if (ParentForm) ScaleToPPI(ParentForm->PixelsPerInch(), PixelsPerInch());
  else ScaleToPPI(GetFormMonitorPPI(this), PixelsPerInch());
  if (!IsPointInvalid(FSize)) {
    SetWidth(FSize.X);
    SetHeight(FSize.Y);
  }
  CenterForm();
  TForm::DoShow();
}

void TBaseForm::CenterForm() {
  if (!Center) return;
  int left, top;
  if (ParentForm) {
    const TPoint o = ParentForm->ClientOrigin();
    left = o.X + (ParentForm->Width() - Width()) / 2;
    top = o.Y + (ParentForm->Height() - Height()) / 2;
  } else {
    const TMonitor* m = Monitor();
    left = m->Left() + (m->Width() - Width()) / 2;
    top = m->Top() + (m->Height() - Height()) / 2;
  }
  SetBounds(left, top, Width(), Height());
}

void TBaseForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_DPICHANGED) {
    // The suggested rectangle is not applied and the class library's own handling does not run.
    const int newPPI = static_cast<int>(Message.WParam & 0xFFFF);
    if (newPPI != PixelsPerInch() && FFormActivated) ScaleToPPI(newPPI, PixelsPerInch());
    return;
  }
  // The control under the mouse takes the focus before the wheel message goes to the focused
  // control, so that the first notch already turns it.
  if (Message.Msg == WM_MOUSEWHEEL) MouseWheelFocus();
  TForm::WndProc(Message);
}
