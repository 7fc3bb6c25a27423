/*
 * Fills the octave order menu with eight choices, each tying a shown name to a parameter ID and an
 * engine value, unless AddDefault is false.
 */
#include "arpeggiator/bkMidiArpOctaveOrderList.h"

TMidiArpOctaveOrderList::TMidiArpOctaveOrderList(bool AddDefault) {
  if (AddDefault) AddDefaultItems();
}

void TMidiArpOctaveOrderList::AddDefaultItems() {
  Add("Up", 0, aooUp);
  Add("Down", 1, aooDown);
  Add("Up->Down", 2, aooUpDown);
  Add("Up->Down 2", 3, aooUpDown2);
  Add("Down->Up", 4, aooDownUp);
  Add("Down->Up 2", 5, aooDownUp2);
  Add("Random", 6, aooRandom);
  Add("Random Once", 7, aooRandomOnce);
}
