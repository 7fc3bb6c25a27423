#pragma once
// The arpeggiator's 8 octave orders; the ID is the enumeration's ordinal.

#include "arpeggiator/bkValueChoiceList.h"
#include "core/bkMidiCommon.h"

class TMidiArpOctaveOrderItem : public TValueChoiceItem<TArpOctaveOrder> {
 public:
  TArpOctaveOrder ArpOctaveOrder() const { return Choice(); }
  void SetArpOctaveOrder(TArpOctaveOrder Value) { SetChoice(Value); }
};

class TMidiArpOctaveOrderList : public TValueChoiceList<TMidiArpOctaveOrderItem, TArpOctaveOrder> {
 public:
  // With AddDefault the list holds its default items, in menu order.
  explicit TMidiArpOctaveOrderList(bool AddDefault = true);

 private:
  void AddDefaultItems();
};
