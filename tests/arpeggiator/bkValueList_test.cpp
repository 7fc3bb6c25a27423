/*
 * Checks the list of items that have a name, an ID, a tag and a variant value. Look-ups by ID or
 * name give the index of the first match or -1, while Items throws EListError for an unknown name
 * or position.
 */
#include "arpeggiator/bkValueList.h"

#include <gtest/gtest.h>

TEST(bkValueList, AddFindAndIndexToID) {
  TValueList L;
  L.Add("Up", 7);
  L.Add("Down", 3);
  L.Add("Up", 9);
  EXPECT_EQ(L.Count(), 3);
  EXPECT_EQ(L.FindByID(3), 1);
  EXPECT_EQ(L.FindByID(42), -1);
  EXPECT_EQ(L.FindByName("Up"), 0);     // the first of two
  EXPECT_EQ(L.FindByName("up"), -1);    // names compare exactly
  EXPECT_EQ(L.Items(0)->Tag(), 0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(L.Items(0)->Value()));
  // Every ID is overwritten with its item's position: the third item goes from 9 to 2.
  L.IndexToID();
  EXPECT_EQ(L.Items(2)->ID(), 2);
}

TEST(bkValueList, ItemsByTextOrPositionAndNeverNull) {
  TValueList L;
  L.Add("As Played", 14);
  L.Add("Up", 0);
  L.Add("Down", 1);
  L.Add("Xross", 15);
  EXPECT_EQ(L.Items("Up")->ID(), 0);
  EXPECT_EQ(L.Items(3)->Name(), "Xross");
  EXPECT_THROW(L.Items("up"), EListError);
  EXPECT_THROW(L.Items(4), EListError);
  EXPECT_THROW(L.Items(-1), EListError);

  TValueListItem Source;
  Source.SetID(99);
  Source.SetName("Other");
  Source.SetTag(5);
  Source.SetValue(2.5);
  // The name is replaced too, so the item is found as "Other" from here on.
  L.SetItems("Down", Source);
  EXPECT_EQ(L.Items(2)->ID(), 99);
  EXPECT_EQ(L.Items(2)->Tag(), 5);
  EXPECT_EQ(std::get<double>(L.Values("Other")), 2.5);
}
