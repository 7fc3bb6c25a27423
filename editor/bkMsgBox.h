#pragma once
// The maker's message box: a borderless modal dialog with a caption strip, a word-wrapped message
// and a row of buttons chosen by the system's message-box flags. Its answers are the system's
// (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No).

#include <string>
#include <vector>

#include "controls/bkButton.h"
#include "controls/bkLabel.h"
#include "controls/bkPanel.h"
#include "controls/bkWindowCaption.h"
#include "editor/bkBaseForm.h"

class TfrmMsgBox : public TBaseForm {
 public:
  explicit TfrmMsgBox(TComponent* AOwner);
  TfrmMsgBox(TComponent* AOwner, TForm* AParentForm, bool ACenter);

  TbkPanel* panMain = nullptr;
  TbkWindowCaption* lblCaption = nullptr;
  TbkLabel* lblMsg = nullptr;
  TbkButton* btnYes = nullptr;
  TbkButton* btnNo = nullptr;
  TbkButton* btnCancel = nullptr;
  TbkButton* btnOK = nullptr;
  TbkButton* btnRetry = nullptr;

  // Chooses the buttons by Flags and lays the box out for the caption and the text; a rescale lays
  // it out again at the new density.
  void SetProps(const std::string& MsgCaption, const std::string& MsgText, int Flags);
  void ChangeScale(int M, int D) override;
  // Drags the box while the left button is held.
  void lblCaptionMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

  // The answer when the window system closes the box: Cancel where the box has it, else No, else OK,
  // so a closed question never reads as a confirmation.
  TModalResult CloseAnswer() const { return FCloseAnswer; }
  // The same answer for a box of these flags that the user cannot answer at all.
  static TModalResult SafeAnswer(int Flags);

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void CreateComponents();
  // The answers of the buttons the flags choose, left to right.
  static std::vector<TModalResult> ButtonRow(int Flags);
  // Sizes the label, the button row and the form for the caption and the text in the fonts shown
  // now, at PPI pixels per inch.
  void LayOut(int PPI);
  TModalResult FCloseAnswer = mrOk;
  int FFlags = 0;
  int FMeasureWidth = 0;  // the form's width when the props were set, at FMeasurePPI
  int FMeasurePPI = 0;    // 0 until the props are set
  int FLayoutPPI = 0;
};

// Creates the box over ParentForm (may be null) and shows it modally; it returns at once and the box
// frees itself when it closes. OnDone (when given) then learns the button pressed, unless
// ParentForm is gone by then. An empty Caption shows the application's title.
void ShowMsgBox(TForm* ParentForm, const std::string& Text, const std::string& Caption, int Flags,
                std::function<void(int Answer)> OnDone = {});
