#include "core/bkMidiCC.h"

#include <stdexcept>

void TMidiCCItem::Assign(const TMidiCCItem& Source) {
  FCC = Source.FCC;
  FParameterIndex = Source.FParameterIndex;
  FParameterName = Source.FParameterName;
}

TMidiCCItem* TMidiCCList::Add(int ParameterIndex, const std::string& ParameterName, int CC) {
  TGuard guard = Lock();
  const int index = Find(ParameterIndex);
  TMidiCCItem* item;
  if (index >= 0) {
    item = FItems[index].get();
  } else {
    FItems.push_back(std::make_unique<TMidiCCItem>(ParameterIndex, ParameterName, CC));
    item = FItems.back().get();
  }
  item->SetCC(CC);
  return item;
}

int TMidiCCList::Find(int ParameterIndex) const {
  TGuard guard = Lock();
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->ParameterIndex() == ParameterIndex) return static_cast<int>(i);
  return -1;
}

int TMidiCCList::FindCC(int CC) const {
  TGuard guard = Lock();
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->CC() == CC) return static_cast<int>(i);
  return -1;
}

TMidiCCItem* TMidiCCList::Items(int Index) const {
  TGuard guard = Lock();
  CheckIndex(Index);
  return FItems[Index].get();
}

void TMidiCCList::SetItems(int Index, const TMidiCCItem& Value) {
  TGuard guard = Lock();
  CheckIndex(Index);
  FItems[Index]->Assign(Value);
}

int TMidiCCList::Count() const {
  TGuard guard = Lock();
  return static_cast<int>(FItems.size());
}

void TMidiCCList::Clear() {
  TGuard guard = Lock();
  FItems.clear();
}

void TMidiCCList::Delete(int Index) {
  TGuard guard = Lock();
  CheckIndex(Index);
  FItems.erase(FItems.begin() + Index);
}

void TMidiCCList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(FItems.size()))
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
}
