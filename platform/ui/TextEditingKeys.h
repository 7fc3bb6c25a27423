#pragma once
// The control characters the single-line edit and the multi-line text control answer alike, as
// typed (key-press) characters: Ctrl+A selects all, Ctrl+C copies, Ctrl+V pastes, Ctrl+X cuts and
// Backspace deletes backwards. The rest (Enter, Tab, Escape...) is each control's own. As keys
// (key-down) they answer Ctrl+Z with undo, Ctrl+Shift+Z and Ctrl+Y with redo: the typed characters
// of those keys alone cannot tell Shift apart.

#include <string>

#include "platform/ui/UiTypes.h"

// The commands those characters stand for, as a text control carries them out.
class TTextEditingCommands {
 public:
  virtual void SelectAll() = 0;
  virtual void CopyToClipboard() = 0;
  virtual void PasteFromClipboard() = 0;
  virtual void CutToClipboard() = 0;
  // The selection, else the character before the caret; nothing in a read-only control.
  virtual void DeleteBackward() = 0;
  // Nothing in a read-only control.
  virtual void Undo() = 0;
  virtual void Redo() = 0;

 protected:
  ~TTextEditingCommands() = default;
};

// True when Key is one control character (below space, or DEL) rather than text to insert.
bool IsControlCharacter(const std::string& Key);
// Carries out the command the control character Key stands for; false when it stands for none.
bool RunEditingCharacter(TTextEditingCommands& Control, const std::string& Key);
// Carries out the command the key Key with Shift stands for; false when it stands for none.
bool RunEditingKey(TTextEditingCommands& Control, int Key, TShiftState Shift);
