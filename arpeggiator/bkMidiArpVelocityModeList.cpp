/*
 * Builds the velocity mode menu: seven names, each tied to a parameter ID and an engine value,
 * unless AddDefault is false.
 */
#include "arpeggiator/bkMidiArpVelocityModeList.h"

TMidiArpVelocityModeList::TMidiArpVelocityModeList(bool AddDefault) {
  if (AddDefault) AddDefaultItems();
}

void TMidiArpVelocityModeList::AddDefaultItems() {
  Add("As Played", 0, avmAsPlayed);
  Add("First", 1, avmFirst);
  Add("Last", 2, avmLast);
  Add("Highest", 3, avmHigh);
  Add("Lowest", 4, avmLow);
  Add("Average", 5, avmAverage);
  Add("Fixed", 6, avmFixed);
}
