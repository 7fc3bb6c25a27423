#pragma once
// The input-text dialog: the message box's frame (panel and caption strip), a prompt, a text edit
// and OK and Cancel. OK is enabled while the text holds more than blanks, or always when empty
// texts are accepted.

#include <functional>
#include <string>

#include "controls/bkButton.h"
#include "controls/bkEdit.h"
#include "controls/bkLabel.h"
#include "controls/bkPanel.h"
#include "controls/bkWindowCaption.h"
#include "editor/bkBaseForm.h"

class TfrmInputDlg : public TBaseForm {
 public:
  TfrmInputDlg(TComponent* AOwner, TForm* AParentForm, bool ACenter);

  TbkPanel* panMain = nullptr;
  TbkWindowCaption* lblTitle = nullptr;
  TbkLabel* lblPrompt = nullptr;
  TbkEdit* txtValue = nullptr;
  TbkButton* btnOK = nullptr;
  TbkButton* btnCancel = nullptr;

  // Whether an empty or blank text may be confirmed.
  bool FAcceptEmpty = false;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void txtValueChange(TObject* Sender);
  void UpdateOKButton();
  void lblTitleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
};

// The frame both input dialogs share: the bordered panel filling the form and the caption strip
// at its top (the form sizes itself to it: 328 x 160).
void CreateInputDialogFrame(TBaseForm& Form, TbkPanel*& Panel, TbkWindowCaption*& Title);
// The prompt above the value, at the frame's left.
TbkLabel* CreateInputDialogPrompt(TBaseForm& Form, TbkPanel* Panel);
// OK (the default button) and Cancel along the frame's foot, Cancel at the form's own CancelLeft.
void CreateInputDialogButtons(TBaseForm& Form, TbkPanel* Panel, int CancelLeft, TbkButton*& OK, TbkButton*& Cancel);
// The caption strip's move: the system move command by the caption.
void DragDialogByCaption(TForm& Dialog);
// The text less leading and trailing blanks (and other control characters).
std::string TrimBlanks(const std::string& S);

// Asks for a text over ParentForm (may be null), starting from Text, and returns. When it is
// confirmed with OK, OnConfirmed gets the entered text as typed (untrimmed), unless ParentForm is
// gone by then. MaxLength 0: no limit.
void InputTextDialog(TForm* ParentForm, const std::string& Title, const std::string& Prompt, const std::string& Text,
                     int MaxLength, bool AcceptEmpty, std::function<void(const std::string& Text)> OnConfirmed);
