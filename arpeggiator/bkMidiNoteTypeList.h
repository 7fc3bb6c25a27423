#pragma once
// Note types; their IDs run opposite to the enumeration, so the parameter's default 1 is "Normal".

#include "arpeggiator/bkValueChoiceList.h"
#include "core/bkMidiCommon.h"

class TMidiNoteTypeItem : public TValueChoiceItem<TNoteType> {
 public:
  TNoteType NoteType() const { return Choice(); }
  void SetNoteType(TNoteType Value) { SetChoice(Value); }
};

class TMidiNoteTypeList : public TValueChoiceList<TMidiNoteTypeItem, TNoteType> {
 public:
  // With AddDefault the list holds its default items, in menu order.
  explicit TMidiNoteTypeList(bool AddDefault = true);

 private:
  void AddDefaultItems();
};
