#pragma once
// Key symbols of the X server as the layer knows keys: virtual-key numbers for key-down and
// key-up, and the characters a key types (with the control characters the system's keys give:
// 13 Enter, 8 Backspace, 9 Tab, 27 Escape, 1..26 for Ctrl with a letter).

#include <cstdint>
#include <string>

// The virtual-key number of an unshifted key symbol; 0 when the layer knows no such key.
int VirtualKeyOfKeysym(unsigned long Keysym);

// The text a key press types, from the key symbol after the modifiers and from what the server's
// lookup gave (Looked, possibly empty or in Latin-1). Ctrl is whether Ctrl was held. Empty when the
// key types nothing (arrows, Delete, function keys).
std::string TextOfKeysym(unsigned long Keysym, const std::string& Looked, bool Ctrl);
