/*
 * Maps typed control characters and Ctrl key presses to a text control's commands, and returns
 * whether one was run, leaving other input to the caller.
 */
#include "platform/ui/TextEditingKeys.h"

bool IsControlCharacter(const std::string& Key) {
  if (Key.size() != 1) return false;
  // Compared as unsigned: where char is signed, a byte of 0x80 or more would be negative and count
  // as below space.
  const unsigned char c = static_cast<unsigned char>(Key[0]);
  return c < 0x20 || c == 0x7F;
}

bool RunEditingCharacter(TTextEditingCommands& Control, const std::string& Key) {
  if (!IsControlCharacter(Key)) return false;
  switch (Key[0]) {
    case 0x01: Control.SelectAll(); return true;
    case 0x03: Control.CopyToClipboard(); return true;
    case 0x16: Control.PasteFromClipboard(); return true;
    case 0x18: Control.CutToClipboard(); return true;
    case '\b': Control.DeleteBackward(); return true;
    default: return false;
  }
}

bool RunEditingKey(TTextEditingCommands& Control, int Key, TShiftState Shift) {
  if (!Shift.Has(ssCtrl) || Shift.Has(ssAlt)) return false;
  if (Key == 'Z' && !Shift.Has(ssShift)) Control.Undo();
  else if (Key == 'Z' || Key == 'Y') Control.Redo();
  else return false;
  return true;
}
