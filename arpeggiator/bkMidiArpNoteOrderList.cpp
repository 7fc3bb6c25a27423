/*
 * Fills the list with its default note orders when the constructor is asked to.
 */
#include "arpeggiator/bkMidiArpNoteOrderList.h"

TMidiArpNoteOrderList::TMidiArpNoteOrderList(bool AddDefault) {
  if (AddDefault) AddDefaultItems();
}

// The list order is independent of the second argument: "As Played" comes first yet has 14. The
// numbers 0 to 17 each occur once, so an added entry needs an unused one.
void TMidiArpNoteOrderList::AddDefaultItems() {
  Add("As Played", 14, anoAsPlayed);
  Add("Up", 0, anoUp);
  Add("Down", 1, anoDown);
  Add("Up->Down", 2, anoUpDown);
  Add("Up->Down 2", 3, anoUpDown2);
  Add("Up->Down Oct", 4, anoUpDownOct);
  Add("Up-><-Down", 5, anoUpDownCircle);
  Add("Up-><-Down Oct", 6, anoUpDownCircleOct);
  Add("Down->Up", 7, anoDownUp);
  Add("Down->Up 2", 8, anoDownUp2);
  Add("Down->Up Oct", 9, anoDownUpOct);
  Add("Down-><-Up", 10, anoDownUpCircle);
  Add("Down-><-Up Oct", 11, anoDownUpCircleOct);
  Add("Xross", 15, anoXross);
  Add("Random", 12, anoRandom);
  Add("Random Once", 16, anoRandomOnce);
  Add("Random Oct", 13, anoRandomOct);
  Add("Random Oct Once", 17, anoRandomOctOnce);
}
