/*
 * Items are found by linear search, so among duplicate IDs or names the first wins; access by name
 * goes through the position found.
 */
#include "arpeggiator/bkValueList.h"

void TValueListItem::Assign(const TValueListItem& Source) {
  FID = Source.FID;
  FName = Source.FName;
  FTag = Source.FTag;
  FValue = Source.FValue;
}

TValueList::TValueList(TValueListItemClass ItemClass) : FItemClass(ItemClass) {}

TValueListItem* TValueList::Add(const std::string& Name, int ID) {
  // The factory fixes the item's real class, which lets derived lists downcast the returned
  // pointer.
  std::unique_ptr<TValueListItem> Item = FItemClass();
  Item->SetName(Name);
  Item->SetID(ID);
  TValueListItem* Result = Append(std::move(Item));
  Changed();
  return Result;
}

int TValueList::FindByID(int ID) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->ID() == ID) return i;
  return -1;
}

int TValueList::FindByName(const std::string& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->Name() == Name) return i;
  return -1;
}

void TValueList::IndexToID() {
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetID(i);
}

TValueListItem* TValueList::Items(const std::string& Name) const {
  // An unknown name becomes position -1, which raises EListError.
  return GetItem(FindByName(Name));
}

void TValueList::SetItems(int Index, const TValueListItem& Value) {
  // Assign copies ID and name too, so the old name may no longer find this item.
  GetItem(Index)->Assign(Value);
}

void TValueList::SetItems(const std::string& Name, const TValueListItem& Value) {
  SetItems(FindByName(Name), Value);
}
