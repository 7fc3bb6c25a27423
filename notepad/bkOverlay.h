// The notepad's overlay: a borderless modal window laid exactly over the editor (a child window of
// the editor's), with an editable copy of the notes in the same font, colours, paddings, scroll and
// caret. Every change is written to the chunk at once, through the revision check, so a copy older
// than the host's notes never overwrites them. It closes on Ctrl+Q, "&Exit Editor", after the
// preferences dialog, and on a press that begins outside the plug-in's windows (which the host
// receives itself: the overlay holds no pointer grab). Shown modally, it returns to the host at
// once; the host's idle calls run it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/bkPopupMenu.h"
#include "editor/bkBaseForm.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

class TfrmEditor;

class TfrmOverlay : public TBaseForm {
 public:
  explicit TfrmOverlay(TfrmEditor* AEditor);
  ~TfrmOverlay() override;

  TPanel* panBorder = nullptr;
  TPanel* panPadding = nullptr;
  TMemo* txtNotes = nullptr;
  TTimer* Timer = nullptr;
  TbkPopupMenu* popMenu = nullptr;
  TMenuItem *popMenu_ExitExitor = nullptr, *popMenu_Cut = nullptr, *popMenu_Copy = nullptr,
            *popMenu_Paste = nullptr, *popMenu_SelectAll = nullptr, *popMenu_Preferences = nullptr,
            *popMenu_OpenUserGuide = nullptr, *popMenu_CheckForUpdate = nullptr,
            *popMenu_MakeADonation = nullptr, *popMenu_About = nullptr;

  int PosX() const { return FPosX; }
  void SetPosX(int Value) { FPosX = Value; }
  int PosY() const { return FPosY; }
  void SetPosY(int Value) { FPosY = Value; }
  void SetShowPopupMenu(bool Value) { FShowPopupMenu = Value; }
  TfrmEditor& Editor() const { return FEditor; }
  uint64_t NotesGeneration() const { return FGeneration; }

  // Takes the editor's notes, their revision and its caret and selection.
  void LoadFrom(TfrmEditor& Source);
  // The host set other notes: they are shown, the caret kept where it can be.
  void ReloadNotes();
  void CloseEditor();
  // The preferences dialog round trip; ends by closing the overlay.
  void ShowPreferences();

  // Not rescaled when shown: the editor lays it out at its own pixels per inch (ApplyConfigOverlay).
  void ScaleToPPI(int NewPPI, int OldPPI) override;

  void FormActivate(TObject* Sender);
  void FormShow(TObject* Sender);
  void txtNotesChange(TObject* Sender);
  void txtNotesKeyDown(TObject* Sender, int& Key, TShiftState Shift);
  void popMenuPopup(TObject* Sender);
  // Every 100 ms while shown: the host's new notes, and where the screen's presses can't be
  // watched, a press that began outside the plug-in's windows (held that long) closes it.
  void TimerTimer(TObject* Sender);
  // A press anywhere on the screen, from the watch: one outside the plug-in's windows closes it.
  void ScreenPress(TPoint P);

 private:
  bool PressEndsOverlay(TPoint P) const;
  void StopWatching();
  TMenuItem* AddItem(const char* Name, const char* Caption, TShortCut ShortCut, TNotifyEvent OnClick);
  // Shows Notes without writing them back (they are the chunk's), the caret at Caret.
  void ShowNotes(std::shared_ptr<const std::string> Notes, int Caret);

  TfrmEditor& FEditor;
  int FPosX = 0, FPosY = 0;
  bool FShowPopupMenu = false;
  uint64_t FGeneration = 0;
  bool FLeftWasDown = false, FRightWasDown = false;
  bool FWatchingPresses = false;
};

// The open overlay (null while none is open).
TfrmOverlay* frmOverlay();
void SetOverlay(TfrmOverlay* Overlay);
