#pragma once
// The arpeggiator's 18 note orders, in menu order; the ID is the order's parameter value.

#include "arpeggiator/bkValueChoiceList.h"
#include "core/bkMidiCommon.h"

class TMidiArpNoteOrderItem : public TValueChoiceItem<TArpNoteOrder> {
 public:
  TArpNoteOrder ArpNoteOrder() const { return Choice(); }
  void SetArpNoteOrder(TArpNoteOrder Value) { SetChoice(Value); }
};

class TMidiArpNoteOrderList : public TValueChoiceList<TMidiArpNoteOrderItem, TArpNoteOrder> {
 public:
  // With AddDefault the list holds its default items, in menu order.
  explicit TMidiArpNoteOrderList(bool AddDefault = true);

 private:
  void AddDefaultItems();
};
