/*
 * Guards the skin table: names, captions and menu items must be filled in and unique, and a number
 * outside the table must give the first skin.
 */
#include "core/bkSkins.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(SkinRegistry, EverySkinIsNamedAndNoTwoShareAStyleACaptionOrAMenuItem) {
  std::set<std::string> styles, captions, items;
  for (const TSkin& skin : Skins) {
    SCOPED_TRACE(skin.StyleName);
    EXPECT_FALSE(std::string(skin.StyleName).empty());
    EXPECT_FALSE(std::string(skin.Caption).empty());
    EXPECT_FALSE(std::string(skin.ItemName).empty());
    EXPECT_TRUE(styles.insert(skin.StyleName).second);
    EXPECT_TRUE(captions.insert(skin.Caption).second);
    EXPECT_TRUE(items.insert(skin.ItemName).second);
  }
}

TEST(SkinRegistry, ANumberThatNamesNoSkinIsTheDefault) {
  // SkinCount is the first number past the end. Comparing addresses shows it is the table's own
  // entry.
  for (int number : {-1, SkinCount, 1000}) EXPECT_EQ(&SkinOf(number), &Skins[0]) << number;
  EXPECT_EQ(&SkinOf(SkinCount - 1), &Skins[SkinCount - 1]);
}
