#include "controls/bkSkinColors.h"

#include <gtest/gtest.h>

#include "tests/support/SkinFixture.h"

using SkinColors = SkinTest;

// A skin the controls cannot find keeps their own colours silently, so each registered skin must
// have its style in the library under the registered name.
TEST_F(SkinColors, EveryRegisteredSkinsStyleIsInTheLibraryAndTheControlsFindItsRow) {
  EXPECT_EQ(ActiveSkin(), -1);  // the system look
  EXPECT_EQ(ActiveSkinColors(), nullptr);
  for (int skin = 0; skin < SkinCount; ++skin) {
    SCOPED_TRACE(Skins[skin].StyleName);
    ASSERT_TRUE(TStyleManager::TrySetStyle(Skins[skin].StyleName));
    EXPECT_TRUE(TStyleManager::IsCustomStyleActive());
    EXPECT_EQ(StyleServices().Name(), Skins[skin].StyleName);
    EXPECT_EQ(ActiveSkin(), skin);
    EXPECT_NE(ActiveSkinColors(), nullptr);
  }
}
