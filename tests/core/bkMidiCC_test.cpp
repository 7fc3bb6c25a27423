#include "core/bkMidiCC.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(bkMidiCC, OneCCPerParameterInTheOrderFirstAssigned) {
  TMidiCCList list;
  list.Add(3, "Gate", 74);
  const TMidiCCItem* again = list.Add(3, "renamed", 20);
  list.Add(5, "Swing", 74);

  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(again, list.Items(0));
  EXPECT_EQ(list.Items(0)->CC(), 20);
  EXPECT_EQ(list.Items(0)->ParameterName(), "Gate");  // the first name stays
  EXPECT_EQ(list.Items(1)->ParameterIndex(), 5);

  EXPECT_EQ(list.Find(5), 1);
  EXPECT_EQ(list.Find(4), -1);
  EXPECT_EQ(list.FindCC(74), 1);
  EXPECT_EQ(list.FindCC(20), 0);
  EXPECT_EQ(list.FindCC(1), -1);

  list.SetItems(1, TMidiCCItem(7, "Rate", 1));
  EXPECT_EQ(list.Items(1)->ParameterName(), "Rate");
  EXPECT_EQ(list.Find(7), 1);

  list.Delete(0);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->ParameterName(), "Rate");
  EXPECT_THROW(list.Items(1), std::out_of_range);
  EXPECT_THROW(list.Delete(-1), std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
