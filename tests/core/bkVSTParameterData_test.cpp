// Parameters in their own units: rounding, reactions, display texts, look-ups.
#include "core/bkVSTParameterData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/bkVSTPluginBaseDM.h"

namespace {

// Only the reaction hook matters here; the module is never created or started.
struct TReactingPlugin : TVSTPluginBase {
  // Index and value of each reaction in the order they came. Tests clear it after their set-up, so
  // that it holds only what the next step caused.
  std::vector<std::pair<int, float>> Reactions;
  void ParameterValueModified(int Index, float Value) override { Reactions.emplace_back(Index, Value); }
};

// The minus sign U+2212 in UTF-8, not the ASCII hyphen; display texts and the look-up message use
// it for negative numbers.
const std::string Minus = "\xE2\x88\x92";

class ParameterDataTest : public ::testing::Test {
 protected:
  // Declared before Data, which is given its address, so it is built first and destroyed last.
  // Both are new for each test, so indexes start at 0.
  TReactingPlugin Plugin;
  TVSTParameterData Data{&Plugin};
};

TEST_F(ParameterDataTest, AddFiresTheReactionOnlyForADefaultThatRoundsAwayFromZero) {
  // The default is compared with zero after rounding: 0.4 rounds to 0 and stays quiet, 100 does
  // not. The reaction already carries the new item's index, 1.
  TVSTParameterDataItem& small = Data.Add("Small", true, 0.4f, false, false, false, false);
  EXPECT_FLOAT_EQ(small.Value(), 0.4f);
  EXPECT_TRUE(Plugin.Reactions.empty());
  TVSTParameterDataItem& big = Data.Add("Big", false, 100.0f, true, false, true, true);
  EXPECT_EQ(Plugin.Reactions, (std::vector<std::pair<int, float>>{{1, 100.0f}}));
  EXPECT_FALSE(big.VSTParameter());
  EXPECT_TRUE(big.AutoCenter());
  EXPECT_TRUE(big.Percent());
  EXPECT_TRUE(big.PositiveSign());
  EXPECT_FALSE(big.Alt());
  EXPECT_FLOAT_EQ(big.DefaultValue(), 100.0f);
}

TEST_F(ParameterDataTest, ValueReactsOnlyWhenTheRoundedValueChanges) {
  TVSTParameterDataItem& item = Data.Add("Octaves", true, 0.0f, false, false, false, false);
  // The steps run on one item, so each is judged against the one before. 3.4 after 2.6 rounds to 3
  // again and is quiet, 3.6 gives 4 and reacts. Halves round away from zero, -2.5 to -3, and -0.49
  // after 0.49 is 0 both times.
  const struct {
    float Value;
    bool Reacts;
    int AsInteger;
  } steps[] = {{2.6f, true, 3}, {3.4f, false, 3}, {3.6f, true, 4}, {3.6f, false, 4}, {-2.5f, true, -3},
               {-2.4f, true, -2}, {0.49f, true, 0}, {-0.49f, false, 0}};
  for (const auto& s : steps) {
    Plugin.Reactions.clear();
    item.SetValue(s.Value);
    EXPECT_FLOAT_EQ(item.Value(), s.Value);  // stored exactly as set, reaction or not
    EXPECT_EQ(item.AsInteger(), s.AsInteger) << s.Value;
    if (s.Reacts)
      EXPECT_EQ(Plugin.Reactions, (std::vector<std::pair<int, float>>{{0, s.Value}})) << s.Value;
    else
      EXPECT_TRUE(Plugin.Reactions.empty()) << s.Value;
  }
}

TEST_F(ParameterDataTest, InitFiresTheReactionAlwaysOrWhenTheValueDiffers) {
  TVSTParameterDataItem& item = Data.Add("Gate", true, 100.0f, false, false, false, false);
  Plugin.Reactions.clear();
  item.Init(false);
  EXPECT_TRUE(Plugin.Reactions.empty());
  item.Init(true);
  EXPECT_EQ(Plugin.Reactions.size(), 1u);
  // Init(false) compares the values themselves where SetValue compares rounded ones, so 100.2
  // against 100 does react.
  item.SetValue(100.2f);  // same rounded value, still not the default
  Plugin.Reactions.clear();
  item.Init(false);
  EXPECT_EQ(Plugin.Reactions, (std::vector<std::pair<int, float>>{{0, 100.0f}}));
  // A NaN differs from any number, so Init(false) sees a difference and brings the default back.
  item.SetValue(std::nanf(""));
  Plugin.Reactions.clear();
  item.Init(false);
  EXPECT_FLOAT_EQ(item.Value(), 100.0f);
  EXPECT_EQ(Plugin.Reactions.size(), 1u);
}

TEST_F(ParameterDataTest, DataInitResetsEveryItemInIndexOrder) {
  Data.Add("A", true, 1.0f, false, false, false, false).SetValue(5.0f);
  Data.Add("B", true, 0.0f, false, false, false, false);
  Plugin.Reactions.clear();
  // B is already at its default and reacts all the same, so this works like Init(true) on each
  // item.
  Data.Init();
  EXPECT_EQ(Plugin.Reactions, (std::vector<std::pair<int, float>>{{0, 1.0f}, {1, 0.0f}}));
}

TEST_F(ParameterDataTest, DisplayTexts) {
  // The references are used after further calls of Add, so adding an item must not move the
  // earlier ones.
  TVSTParameterDataItem& onOff = Data.Add("Latch", true, 0.0f, false, true, false, false);
  TVSTParameterDataItem& signedItem = Data.Add("Transpose", true, 0.0f, false, false, false, true);
  TVSTParameterDataItem& plain = Data.Add("Rest", true, 0.0f, false, false, false, false);
  TVSTParameterDataItem& percent = Data.Add("Shift", true, 0.0f, true, false, true, true);
  TVSTParameterDataItem& choice = Data.Add("Type", true, 1.0f, false, false, false, false);
  choice.Choices().Add("Dotted", 0);
  choice.Choices().Add("Normal", 1);
  choice.Choices().Add("Triplet", 2);
  TVSTParameterDataItem& percentChoice = Data.Add("Odd", true, 0.0f, false, false, true, false);
  percentChoice.Choices().Add("Zero", 0);

  // The value is rounded before it becomes text: 49.5 gives "+50%", and -0.4 gives "0%" without a
  // sign. Choices are looked up by ID with the rounded value, so 0.4 finds "Dotted" and 7 finds
  // nothing and shows empty text. The percent sign is added after a choice's text as well, even an
  // empty one.
  const struct {
    TVSTParameterDataItem* Item;
    float Value;
    std::string Text;
  } cases[] = {
      {&onOff, 0.0f, "Off"},         {&onOff, 1.0f, "On"},          {&onOff, 0.4f, "Off"},
      {&signedItem, 12.0f, "+12"},   {&signedItem, -12.0f, Minus + "12"}, {&signedItem, 0.0f, "0"},
      {&plain, 12.0f, "12"},         {&plain, -12.0f, Minus + "12"},  {&plain, 0.0f, "0"},
      {&percent, 49.5f, "+50%"},     {&percent, -0.4f, "0%"},         {&percent, -50.0f, Minus + "50%"},
      {&choice, 2.0f, "Triplet"},    {&choice, 0.4f, "Dotted"},       {&choice, 7.0f, ""},
      {&percentChoice, 0.0f, "Zero%"}, {&percentChoice, 3.0f, "%"},
  };
  for (const auto& c : cases) {
    c.Item->SetValue(c.Value);
    EXPECT_EQ(c.Item->DisplayValue(), c.Text) << c.Item->Name() << " " << c.Value;
  }
}

TEST_F(ParameterDataTest, RegistrationOrderIsTheIndexAndNamesCompareExactly) {
  for (const char* name : {"Rate", "Type", "Note Order", "Octaves", "Octave Order", "Gate"})
    Data.Add(name, true, 0.0f, false, false, false, false);
  EXPECT_EQ(Data.Count(), 6);
  EXPECT_EQ(Data.FindByName("Gate"), 5);
  EXPECT_EQ(&Data.Items("Gate"), &Data.Items(5));
  EXPECT_EQ(&Data["Rate"], &Data[0]);
  EXPECT_EQ(Data.Items(3).Index(), 3);
  try {
    Data.FindByName("gate");
    FAIL() << "no error for a name of another case";
  } catch (const std::exception& e) {
    // The preset tests expect this same sentence inside the message a user gets for an unknown
    // parameter, so a change here shows up there.
    EXPECT_STREQ(e.what(), "TVSTParameterValues.FindByName - No match: gate");
  }
  // An unknown name and an index out of range raise different exception types.
  EXPECT_THROW(Data.Items("Nope"), std::runtime_error);
  EXPECT_THROW(Data.Items(6), std::out_of_range);
  EXPECT_THROW(Data.Items(-1), std::out_of_range);
}

TEST_F(ParameterDataTest, AltItemsAndAssignment) {
  TVSTParameterDataItem& alt = Data.AddAlt("Second", true, 0.0f, false, false, false, false);
  EXPECT_TRUE(alt.Alt());
  alt.Choices().Add("Only", 0);
  TVSTParameterDataItem& source = Data.Add("Source", false, 3.0f, true, true, true, true);
  source.SetValue(7.0f);
  Plugin.Reactions.clear();
  // Name, value, default and flags are copied, while the target keeps its Alt mark and its own
  // choices. The value goes from 0 to 7 without a reaction, unlike with SetValue.
  Data.SetItems(0, source);
  EXPECT_EQ(alt.Name(), "Source");
  EXPECT_FLOAT_EQ(alt.Value(), 7.0f);
  EXPECT_FLOAT_EQ(alt.DefaultValue(), 3.0f);
  EXPECT_FALSE(alt.VSTParameter());
  EXPECT_TRUE(alt.AutoCenter() && alt.Bool() && alt.Percent() && alt.PositiveSign());
  EXPECT_TRUE(alt.Alt());                   // kept
  EXPECT_EQ(alt.Choices().Count(), 1);      // kept
  EXPECT_TRUE(Plugin.Reactions.empty());    // stored without a reaction
}

TEST(ParameterDataChoicesTest, FindByIDAndItems) {
  TVSTParameterDataChoices choices;
  choices.Add("As Played", 14);
  // Add returns the new choice, so its separator can be set in the same statement.
  choices.Add("Up", 0).SetMenuSeparator(true);
  // The answer is the position in the list, not the ID: ID 0 was added second and is found at 1.
  EXPECT_EQ(choices.FindByID(0), 1);
  EXPECT_TRUE(choices.Items(1).MenuSeparator());
  EXPECT_FALSE(choices.Items(0).MenuSeparator());
  try {
    choices.FindByID(-3);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "TVSTParameterDataChoices.Find - No match: " + Minus + "3");
  }
  TVSTParameterDataChoice other;
  other.SetText("Down");
  other.SetID(1);
  choices.SetItems(0, other);
  EXPECT_EQ(choices.Items(0).Text(), "Down");
  EXPECT_FALSE(choices.Items(0).MenuSeparator());
  EXPECT_THROW(choices.Items(2), std::out_of_range);
}

}  // namespace
