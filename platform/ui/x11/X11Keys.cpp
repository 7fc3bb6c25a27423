/*
 * Both functions turn X key symbols into the layer's terms by range arithmetic first and a switch
 * for the rest, holding no state. TX11Window::KeyEvent calls VirtualKeyOfKeysym for presses and
 * releases, first with the unshifted symbol and then with the modified one if that gave 0. For
 * presses without Alt it then calls TextOfKeysym, and an empty string there means no character
 * event is sent.
 */
#include "platform/ui/x11/X11Keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "platform/os/Utf8.h"
#include "platform/ui/UiTypes.h"

int VirtualKeyOfKeysym(unsigned long K) {
  // Both letter cases give the capital's number: XK_c, two past XK_a, becomes 'C'.
  if (K >= XK_a && K <= XK_z) return int('A' + (K - XK_a));
  if (K >= XK_A && K <= XK_Z) return int(K);
  if (K >= XK_0 && K <= XK_9) return int(K);
  if (K >= XK_F1 && K <= XK_F24) return VK_F1 + int(K - XK_F1);
  if (K >= XK_KP_0 && K <= XK_KP_9) return 0x60 + int(K - XK_KP_0);
  switch (K) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: case XK_ISO_Left_Tab: case XK_KP_Tab: return VK_TAB;
    case XK_Return: case XK_KP_Enter: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: case XK_KP_Space: return VK_SPACE;
    case XK_Prior: case XK_KP_Prior: return VK_PRIOR;
    case XK_Next: case XK_KP_Next: return VK_NEXT;
    case XK_End: case XK_KP_End: return VK_END;
    case XK_Home: case XK_KP_Home: return VK_HOME;
    case XK_Left: case XK_KP_Left: return VK_LEFT;
    case XK_Up: case XK_KP_Up: return VK_UP;
    case XK_Right: case XK_KP_Right: return VK_RIGHT;
    case XK_Down: case XK_KP_Down: return VK_DOWN;
    case XK_Insert: case XK_KP_Insert: return VK_INSERT;
    case XK_Delete: case XK_KP_Delete: return VK_DELETE;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    // The AltGr symbol counts as Alt here, so KeyEvent adds ssAlt to the shift state of its own
    // key-down.
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: case XK_ISO_Level3_Shift: return VK_MENU;
    case XK_Pause: return 0x13;
    case XK_Caps_Lock: return 0x14;
    case XK_Menu: return 0x5D;
    case XK_KP_Multiply: return 0x6A;
    case XK_KP_Add: return 0x6B;
    case XK_KP_Subtract: return 0x6D;
    case XK_KP_Decimal: case XK_KP_Separator: return 0x6E;
    case XK_KP_Divide: return 0x6F;
    // Punctuation is matched by its unshifted symbol only: XK_semicolon is known, XK_colon gives
    // 0.
    case XK_semicolon: return 0xBA;
    case XK_equal: return 0xBB;
    case XK_comma: return 0xBC;
    case XK_minus: return 0xBD;
    case XK_period: return 0xBE;
    case XK_slash: return 0xBF;
    case XK_grave: return 0xC0;
    case XK_bracketleft: return 0xDB;
    case XK_backslash: return 0xDC;
    case XK_bracketright: return 0xDD;
    case XK_apostrophe: return 0xDE;
    default: return 0;
  }
}

// The order of the tests matters. Named keys come before Ctrl, so Ctrl with Enter still types a
// carriage return. K may be 0 when an input method delivers text without a symbol; then only
// Looked can supply the result.
std::string TextOfKeysym(unsigned long K, const std::string& Looked, bool Ctrl) {
  switch (K) {
    case XK_Return: case XK_KP_Enter: return "\r";
    case XK_BackSpace: return "\b";
    case XK_Tab: case XK_ISO_Left_Tab: case XK_KP_Tab: return "\t";
    case XK_Escape: return "\x1b";
    case XK_Delete: case XK_KP_Delete: return {};
    default: break;
  }
  // Ctrl+C gives 1 + 2 = 3 in either letter case. Other Ctrl combinations return empty before
  // Looked is consulted.
  if (Ctrl) {
    if (K >= XK_a && K <= XK_z) return std::string(1, char(1 + (K - XK_a)));
    if (K >= XK_A && K <= XK_Z) return std::string(1, char(1 + (K - XK_A)));
    return {};
  }
  // Unicode key symbols carry their code point; Latin-1 ones are their own code point.
  if (K >= 0x01000100 && K <= 0x0110FFFF) return Utf8OfCodePoint(uint32_t(K - 0x01000000));
  // The gap from 0x7F to 0x9F keeps control codes out. 0xE9 becomes the two UTF-8 bytes C3 A9.
  if ((K >= 0x20 && K <= 0x7E) || (K >= 0xA0 && K <= 0xFF)) return Utf8OfCodePoint(uint32_t(K));
  if (K >= XK_KP_0 && K <= XK_KP_9) return std::string(1, char('0' + (K - XK_KP_0)));
  // Anything else the server looked up as printable text (already UTF-8 when it came through an
  // input method).
  if (!Looked.empty() && static_cast<unsigned char>(Looked[0]) >= 0x20 && Looked[0] != 0x7F) return Looked;
  return {};
}
