#pragma once
// Step rates from "32/1" to "1/128"; the ID is the note value's ordinal minus one.

#include "arpeggiator/bkValueChoiceList.h"
#include "core/bkMidiCommon.h"

class TMidiNoteRateItem : public TValueChoiceItem<TNoteDuration> {
 public:
  TNoteDuration Rate() const { return Choice(); }
  void SetRate(TNoteDuration Value) { SetChoice(Value); }
};

class TMidiNoteRateList : public TValueChoiceList<TMidiNoteRateItem, TNoteDuration> {
 public:
  // With AddDefault the list holds its default items, in menu order.
  explicit TMidiNoteRateList(bool AddDefault = true);

 private:
  void AddDefaultItems();
};
