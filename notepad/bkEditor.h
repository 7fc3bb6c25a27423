// The notepad's editor: the notes read-only inside the host's window. A click into them opens the
// overlay (TfrmOverlay), an editable copy laid exactly over them as a child window of the editor's.
#pragma once

#include <cstdint>

#include "editor/bkVSTEditorBase.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StdCtrls.h"

class TVSTPlugin;
class TfrmOverlay;

class TfrmEditor : public TVSTEditorBase {
 public:
  explicit TfrmEditor(TVSTPlugin& AVSTPlugin);
  ~TfrmEditor() override;

  TPanel* panBorder = nullptr;
  TPanel* panPadding = nullptr;
  TMemo* txtNotes = nullptr;
  // A context-menu request arrived: the next overlay shows its popup menu at once.
  bool ShowPopupMenu = false;

  TVSTPlugin& VSTPlugin() const;
  // The chunk revision the shown notes were read at.
  uint64_t NotesGeneration() const { return FGeneration; }

  void FormShow(TObject* Sender) override;
  // A host's set-chunk (at the next idle): the notes are read again, in the overlay too.
  void UpdateValueAllControls() override;
  // Stores the pixels per inch only, then applies the preferences.
  void ScaleToPPI(int NewPPI, int OldPPI) override;
  void ApplyConfig();
  void ApplyConfigOverlay();
  void OpenOverlay();
  // The notes as the module holds them now, with their revision.
  void ReadNotes();

  void txtNotesContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
  void txtNotesMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 private:
  uint64_t FGeneration = 0;
};

// The notes as both windows show them: a border panel, a padding panel in it (aligned to its client
// area with margins), and the text control in that (the same, with no border, a vertical scroll bar
// and the design's colour and font); each window then sets where it differs.
void BuildNotesView(TComponent* Owner, TWinControl* Parent, TPanel*& Border, TPanel*& Padding, TMemo*& Notes);

// The preferences' font when it is installed (letter case ignored), else "Arial".
std::string InstalledFontOr(const std::string& Name);
