// Key symbols as the layer's keys and characters, and the desktop's density settings as numbers;
// no server needed.
#include "platform/ui/x11/X11Keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/ui/UiTypes.h"
#include "platform/ui/x11/X11Monitors.h"

namespace {

// Each row pairs a key symbol with the virtual key expected for it. Several symbols may share one
// key: Return and the keypad's Enter both give VK_RETURN. Letters give the capital whichever case
// the symbol has, and a symbol with no counterpart, such as XK_Multi_key, gives 0.
TEST(X11Keys, KeySymbolsBecomeTheVirtualKeysTheFormsKnow) {
  const struct {
    unsigned long Sym;
    int Key;
  } table[] = {
      {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN}, {XK_Escape, VK_ESCAPE}, {XK_Delete, VK_DELETE},
      {XK_KP_Delete, VK_DELETE}, {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB}, {XK_ISO_Left_Tab, VK_TAB},
      {XK_Left, VK_LEFT}, {XK_Up, VK_UP}, {XK_Right, VK_RIGHT}, {XK_Down, VK_DOWN}, {XK_KP_Up, VK_UP},
      {XK_Home, VK_HOME}, {XK_End, VK_END}, {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT}, {XK_space, VK_SPACE},
      {XK_a, 'A'}, {XK_z, 'Z'}, {XK_Q, 'Q'}, {XK_0, '0'}, {XK_9, '9'}, {XK_F1, VK_F1}, {XK_F12, VK_F1 + 11},
      {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL}, {XK_Alt_L, VK_MENU}, {XK_KP_5, 0x65},
      {XK_minus, 0xBD}, {XK_Multi_key, 0},
  };
  for (const auto& row : table) EXPECT_EQ(VirtualKeyOfKeysym(row.Sym), row.Key) << std::hex << row.Sym;
}

// The second argument is the text that came with the key, and the third is true in the Ctrl cases.
// Control characters pass through except Delete's 0x7F, which is dropped.
TEST(X11Keys, KeysTypeTheSystemsControlCharactersAndUnicodeText) {
  EXPECT_EQ(TextOfKeysym(XK_Return, "\r", false), "\r");
  EXPECT_EQ(TextOfKeysym(XK_BackSpace, "\b", false), "\b");
  EXPECT_EQ(TextOfKeysym(XK_Tab, "\t", false), "\t");
  EXPECT_EQ(TextOfKeysym(XK_Escape, "\x1b", false), "\x1b");
  EXPECT_EQ(TextOfKeysym(XK_Delete, "\x7f", false), "") << "Delete types nothing";
  EXPECT_EQ(TextOfKeysym(XK_Left, "", false), "");
  EXPECT_EQ(TextOfKeysym(XK_a, "\x01", true), "\x01") << "Ctrl+A";
  EXPECT_EQ(TextOfKeysym(XK_Z, "\x1a", true), "\x1a");
  EXPECT_EQ(TextOfKeysym(XK_udiaeresis, "", false), "ü") << "Latin-1 symbols are their code point";
  // 0x010020AC is 0x01000000 plus the code point 0x20AC. The text passed in is empty, so the euro
  // sign can come only from the symbol.
  EXPECT_EQ(TextOfKeysym(0x010020AC, "", false), "€") << "Unicode symbols carry theirs";
  EXPECT_EQ(TextOfKeysym(XK_KP_7, "7", false), "7");
  EXPECT_EQ(TextOfKeysym(0x1B9, "š", false), "š") << "other legacy symbols as the input method gave them";
}

TEST(X11Monitors, TheDesktopsFontResolutionAndTheMonitorsSize) {
  EXPECT_EQ(XftDpiOf("Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n"), 144);
  EXPECT_EQ(XftDpiOf("Xft.dpi: 120.4\n"), 120);
  // Fractions round to the nearest whole number, so 96.5 gives 97 where 120.4 gave 120. The last
  // line needs no newline.
  EXPECT_EQ(XftDpiOf("Xft.dpi:\t96.5"), 97);
  EXPECT_EQ(XftDpiOf("*.dpi:\t144\nXft.antialias:\t1\n"), -1) << "only Xft.dpi counts";
  EXPECT_EQ(XftDpiOf("Xft.dpi:\t\n"), -1);
  EXPECT_EQ(XftDpiOf("Xft.dpi:\t0\n"), -1);
  EXPECT_EQ(XftDpiOf(""), -1);
  // Pixels across, then millimetres: 508 mm is 20 inches, and 1920 / 20 = 96.
  EXPECT_EQ(PixelsPerInchOf(1920, 508), 96);
  EXPECT_EQ(PixelsPerInchOf(3840, 597), 163);
  EXPECT_EQ(PixelsPerInchOf(1920, 0), -1) << "a monitor that tells no size";
}

}  // namespace
