#pragma once
// The common shape of the arpeggiator's choice lists: a value list whose items also carry one value
// of an enumeration. The list order is the menu order; the item's ID is the parameter value.

#include <optional>
#include <string>

#include "arpeggiator/bkValueList.h"

template <class TEnum>
class TValueChoiceItem : public TValueListItem {
 public:
  TEnum Choice() const { return FChoice; }
  void SetChoice(TEnum Value) { FChoice = Value; }

  void Assign(const TValueListItem& Source) override {
    TValueListItem::Assign(Source);
    if (auto* Same = dynamic_cast<const TValueChoiceItem*>(&Source)) FChoice = Same->FChoice;
  }

 private:
  TEnum FChoice = TEnum(0);
};

template <class TItem, class TEnum>
class TValueChoiceList : public TValueList {
 public:
  using TValueList::Items;

  TItem* Add(const std::string& Name, int ID, TEnum Value) {
    auto* Item = static_cast<TItem*>(TValueList::Add(Name, ID));
    Item->SetChoice(Value);
    return Item;
  }
  TItem* Items(int Index) const { return static_cast<TItem*>(TValueList::Items(Index)); }

  // Position of the first item with that value, -1 when none.
  int Find(TEnum Value) const {
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->Choice() == Value) return i;
    return -1;
  }
  // The ID of that item; a value not in the list raises EListError.
  int FindID(TEnum Value) const { return Items(Find(Value))->ID(); }
  void Remove(TEnum Value) {
    int Index = Find(Value);
    if (Index >= 0) Delete(Index);
  }

  // The value behind a parameter value. Presets and hosts may send an ID the list does not hold:
  // the answer is then empty, and the caller keeps what it has.
  std::optional<TEnum> ChoiceByID(int ID) const {
    int Index = FindByID(ID);
    if (Index < 0) return std::nullopt;
    return Items(Index)->Choice();
  }

 protected:
  TValueChoiceList() : TValueList(ValueListItemClass<TItem>) {}
};
