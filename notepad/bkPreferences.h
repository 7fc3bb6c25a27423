// The notepad's preferences dialog: font name and size, the three colours, the editor's width and
// height and the auto-scale switch. There is no cancel: however it closes, what it shows is taken.
#pragma once

#include "controls/bkComboBox.h"
#include "controls/bkLabel.h"
#include "controls/bkNumericEdit.h"
#include "controls/bkOfficeColorButton.h"
#include "controls/bkPanel.h"
#include "controls/bkWindowCaption.h"
#include "editor/bkBaseForm.h"
#include "platform/ui/StdCtrls.h"

class TConfig;

// The "Auto Scale" switch: a box that a click, Space or its caption's key turns on and off.
class TPreferencesToggle : public TCustomControl {
 public:
  explicit TPreferencesToggle(TComponent* AOwner);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; Invalidate(); }
  void Click() override;
  void KeyDown(int& Key, TShiftState Shift) override;
  bool FocusOnClick() const override { return true; }

 protected:
  void Paint() override;

 private:
  bool FChecked = false;
};

class TfrmPreferences : public TBaseForm {
 public:
  // Centred on AParentForm (the overlay) when shown.
  explicit TfrmPreferences(TForm* AParentForm);

  TbkPanel* panMain = nullptr;
  TbkWindowCaption* lblTitle = nullptr;
  TbkComboBox* cboFontName = nullptr;
  TbkComboBox* cboFontSize = nullptr;
  TbkOfficeColorButton *clbColorText = nullptr, *clbColorBackground = nullptr, *clbColorBorder = nullptr;
  TbkNumericEdit *txtSizeWidth = nullptr, *txtSizeHeight = nullptr;
  TSpinButton *spbSizeWidth = nullptr, *spbSizeHeight = nullptr;
  TPreferencesToggle* chkAutoScale = nullptr;
  TButton* btnClose = nullptr;

  // The values of C shown (steps 3 to 7 of the round trip), and taken back into C.
  void Fill(const TConfig& C);
  void TakeInto(TConfig& C);

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormKeyPress(TObject* Sender, std::string& Key);
  void lblTitleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

 private:
  TbkLabel* Label(const char* Name, const char* Caption, int X, int Y);
  TbkComboBox* Combo(const char* Name, int X, int Width);
  TbkOfficeColorButton* ColorButton(const char* Name, int X, TColor Default);
  TbkNumericEdit* SizeEdit(const char* Name, int X, double Min, double Max, TSpinButton*& Spin);
};
