/*
 * Offers dotted, normal and triplet under IDs 0 to 2, unless AddDefault is false.
 */
#include "arpeggiator/bkMidiNoteTypeList.h"

TMidiNoteTypeList::TMidiNoteTypeList(bool AddDefault) {
  if (AddDefault) AddDefaultItems();
}

void TMidiNoteTypeList::AddDefaultItems() {
  Add("Dotted", 0, ntyDotted);
  Add("Normal", 1, ntyNormal);
  Add("Triplet", 2, ntyTriplet);
}
