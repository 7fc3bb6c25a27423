#pragma once
// The arpeggiator's 7 velocity modes; the ID is the enumeration's ordinal.

#include "arpeggiator/bkValueChoiceList.h"
#include "core/bkMidiCommon.h"

class TMidiArpVelocityModeItem : public TValueChoiceItem<TArpVelocityMode> {
 public:
  TArpVelocityMode ArpVelocityMode() const { return Choice(); }
  void SetArpVelocityMode(TArpVelocityMode Value) { SetChoice(Value); }
};

class TMidiArpVelocityModeList : public TValueChoiceList<TMidiArpVelocityModeItem, TArpVelocityMode> {
 public:
  // With AddDefault the list holds its default items, in menu order.
  explicit TMidiArpVelocityModeList(bool AddDefault = true);

 private:
  void AddDefaultItems();
};
