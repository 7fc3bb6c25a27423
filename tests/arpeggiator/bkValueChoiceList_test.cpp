/*
 * Pins the contents of the arpeggiator's choice lists: for each item its text, its ID, its
 * enumeration value and its position. The tests build their own lists, so a removal in one cannot
 * reach another. Look-ups turn an ID or a value into an index, an ID or an optional choice, and
 * Items then reads the item at an index. An index that is out of range throws EListError.
 */
#include <gtest/gtest.h>

#include "arpeggiator/bkMidiArpNoteOrderList.h"
#include "arpeggiator/bkMidiArpOctaveOrderList.h"
#include "arpeggiator/bkMidiArpVelocityModeList.h"
#include "arpeggiator/bkMidiNoteRateList.h"
#include "arpeggiator/bkMidiNoteTypeList.h"

TEST(bkValueChoiceList, NoteOrdersInMenuOrderWithTheirIDs) {
  TMidiArpNoteOrderList L;
  // The row number is the expected position, which is independent of the ID: Xross stands at
  // position 13 with ID 15, and Random at 14 with ID 12.
  struct TRow {
    const char* Text;
    int ID;
    TArpNoteOrder Order;
  };
  const TRow Rows[] = {
      {"As Played", 14, anoAsPlayed},      {"Up", 0, anoUp},
      {"Down", 1, anoDown},                {"Up->Down", 2, anoUpDown},
      {"Up->Down 2", 3, anoUpDown2},       {"Up->Down Oct", 4, anoUpDownOct},
      {"Up-><-Down", 5, anoUpDownCircle},  {"Up-><-Down Oct", 6, anoUpDownCircleOct},
      {"Down->Up", 7, anoDownUp},          {"Down->Up 2", 8, anoDownUp2},
      {"Down->Up Oct", 9, anoDownUpOct},   {"Down-><-Up", 10, anoDownUpCircle},
      {"Down-><-Up Oct", 11, anoDownUpCircleOct}, {"Xross", 15, anoXross},
      {"Random", 12, anoRandom},           {"Random Once", 16, anoRandomOnce},
      {"Random Oct", 13, anoRandomOct},    {"Random Oct Once", 17, anoRandomOctOnce},
  };
  // A wrong count ends the test here, before the loop reads past the end of the list or of Rows.
  ASSERT_EQ(L.Count(), 18);
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(L.Items(i)->Name(), Rows[i].Text);
    EXPECT_EQ(L.Items(i)->ID(), Rows[i].ID);
    EXPECT_EQ(L.Items(i)->ArpNoteOrder(), Rows[i].Order);
  }
  EXPECT_EQ(L.ChoiceByID(14), anoAsPlayed);
  EXPECT_EQ(L.ChoiceByID(15), anoXross);
  EXPECT_EQ(L.ChoiceByID(12), anoRandom);
}

TEST(bkValueChoiceList, OctaveOrdersAndVelocityModesUseTheOrdinal) {
  TMidiArpOctaveOrderList O;
  const char* OctaveTexts[] = {"Up", "Down", "Up->Down", "Up->Down 2", "Down->Up", "Down->Up 2", "Random", "Random Once"};
  ASSERT_EQ(O.Count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(O.Items(i)->Name(), OctaveTexts[i]);
    EXPECT_EQ(O.Items(i)->ID(), i);
    // Position, ID and enumeration value coincide in this list, so one counter checks all three.
    EXPECT_EQ(O.Items(i)->ArpOctaveOrder(), i);
  }
  TMidiArpVelocityModeList V;
  const char* VelocityTexts[] = {"As Played", "First", "Last", "Highest", "Lowest", "Average", "Fixed"};
  ASSERT_EQ(V.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(V.Items(i)->Name(), VelocityTexts[i]);
    EXPECT_EQ(V.Items(i)->ID(), i);
    EXPECT_EQ(V.Items(i)->ArpVelocityMode(), i);
  }
}

TEST(bkValueChoiceList, RatesAndTheirRemovals) {
  TMidiNoteRateList R;
  ASSERT_EQ(R.Count(), 13);
  EXPECT_EQ(R.Items(0)->Name(), "32/1");
  EXPECT_EQ(R.Items(12)->Name(), "1/128");
  // The ID is one less than the enumeration value, whatever the position, so the relation holds
  // for the items left after a removal too.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(R.Items(i)->ID(), R.Items(i)->Rate() - 1);
  R.Remove(ndu32_1);
  R.Remove(ndu16_1);
  R.Remove(ndu1_256);  // not there: nothing
  EXPECT_EQ(R.Count(), 11);
  EXPECT_EQ(R.Items(0)->Name(), "8/1");
  EXPECT_EQ(R.FindByID(11), -1);
  EXPECT_EQ(R.FindByID(12), -1);
  // Find answers an absent value with -1, whereas FindID has no such answer and throws.
  EXPECT_EQ(R.Find(ndu16_1), -1);
  EXPECT_EQ(R.FindID(ndu1_16), 3);
  EXPECT_THROW(R.FindID(ndu16_1), EListError);
}

TEST(bkValueChoiceList, NoteTypeIDsRunOppositeToTheEnumeration) {
  TMidiNoteTypeList T;
  ASSERT_EQ(T.Count(), 3);
  EXPECT_EQ(T.Items(0)->Name(), "Dotted");
  EXPECT_EQ(T.ChoiceByID(0), ntyDotted);
  EXPECT_EQ(T.ChoiceByID(1), ntyNormal);
  EXPECT_EQ(T.ChoiceByID(2), ntyTriplet);
  // FindID gives the ID that belongs to a value, while Find gives its index.
  EXPECT_EQ(T.FindID(ntyTriplet), 2);
  EXPECT_EQ(T.Find(ntyDotted), 0);
}

TEST(bkValueChoiceList, UnknownIDGivesNoChoiceAndEmptyListWithoutDefaults) {
  TMidiNoteTypeList T;
  EXPECT_FALSE(T.ChoiceByID(3).has_value());
  EXPECT_FALSE(T.ChoiceByID(-1).has_value());
  TMidiArpNoteOrderList N;
  // The highest ID in use is 17, so 18 is the first unknown one.
  EXPECT_FALSE(N.ChoiceByID(18).has_value());
  // FindByID answers -1, and Items rejects that index.
  EXPECT_THROW(N.Items(N.FindByID(99)), EListError);  // an index, never a null item

  // False leaves out the default items, so the list holds only what Add puts there.
  TMidiArpNoteOrderList Empty(false);
  EXPECT_EQ(Empty.Count(), 0);
  Empty.Add("Up", 0, anoUp);
  TMidiArpNoteOrderItem Copy;
  // Position 13 holds Xross; Assign must carry over the text as well as the order.
  Copy.Assign(*N.Items(13));
  EXPECT_EQ(Copy.ArpNoteOrder(), anoXross);
  EXPECT_EQ(Copy.Name(), "Xross");
}
