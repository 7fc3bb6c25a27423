#pragma once
// The base of every window of the system. When shown, a form takes the pixels per inch of its parent
// form (or of its monitor), applies a size stored before showing, and centres itself on the parent
// form or its monitor. After its first activation it follows the monitor's DPI changes. A wheel turn
// gives the focus to the control under the mouse.
//
// A derived form builds its description in its constructor and ends it with FinishLoading(), which
// runs the Loaded step of every component it created.

#include "platform/ui/Forms.h"

class TBaseForm : public TForm {
 public:
  // The plain construction (the VST layer creates the editors this way): no parent form, not
  // centred, no stored size.
  explicit TBaseForm(TComponent* AOwner);
  // For dialogs: scaled to and centred on AParentForm, whose window owns the dialog's.
  TBaseForm(TComponent* AOwner, TForm* AParentForm, bool ACenter);

  bool Center = false;
  TForm* ParentForm = nullptr;  // not owned

  bool FormActivated() const { return FFormActivated; }
  // Size to apply when shown (X = width, Y = height); both at the smallest integer when unset.
  TPoint Size() const { return FSize; }
  void SetSize(TPoint Value) { FSize = Value; }

  // Rescales the form and all its controls from OldPPI to NewPPI; nothing when they are equal.
  virtual void ScaleToPPI(int NewPPI, int OldPPI);

  void DisableUpdate();
  // Drawing goes on again; callers follow with RepaintWindow.
  void EnableUpdate();
  void RepaintWindow();
  // Focuses the innermost windowed control under the mouse cursor (failures are ignored).
  void MouseWheelFocus();
  void FormClick(TObject* Sender);

 protected:
  void Activate() override;
  void DoShow() override;
  void WndProc(TMessage& Message) override;

  bool FFormActivated = false;
  TPoint FSize;

 private:
  void CenterForm();
};
