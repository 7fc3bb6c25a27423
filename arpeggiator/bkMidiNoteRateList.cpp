/*
 * Fills the step rate menu from longest to shortest while the IDs fall from 12 to 0, so ID 3 means
 * "1/16", not the fourth entry.
 */
#include "arpeggiator/bkMidiNoteRateList.h"

TMidiNoteRateList::TMidiNoteRateList(bool AddDefault) {
  if (AddDefault) AddDefaultItems();
}

void TMidiNoteRateList::AddDefaultItems() {
  Add("32/1", 12, ndu32_1);
  Add("16/1", 11, ndu16_1);
  Add("8/1", 10, ndu8_1);
  Add("4/1", 9, ndu4_1);
  Add("2/1", 8, ndu2_1);
  Add("1/1", 7, ndu1_1);
  Add("1/2", 6, ndu1_2);
  Add("1/4", 5, ndu1_4);
  Add("1/8", 4, ndu1_8);
  Add("1/16", 3, ndu1_16);
  Add("1/32", 2, ndu1_32);
  Add("1/64", 1, ndu1_64);
  Add("1/128", 0, ndu1_128);
}
