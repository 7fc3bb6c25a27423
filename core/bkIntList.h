#pragma once
// A list of integers in which every item carries a second integer, its tag. Values and tags always
// move together. The list is never kept sorted: additions append, and Sort/SortDesc reorder once.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/os/ListError.h"

class TbkIntList {
public:
  TbkIntList() = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Value at Index; raises EListError outside 0..Count-1.
  int Items(int Index) const;
  int operator[](int Index) const { return Items(Index); }
  int GetItemTag(int Index) const;
  int ItemTag(int Index) const { return GetItemTag(Index); }

  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }

  int Add(int Number) { return Add(Number, 0); }
  int Add(int Number, int Tag);
  void Add(std::span<const int> NumberArray);
  void Add(std::initializer_list<int> NumberArray) { Add(std::span<const int>(NumberArray.begin(), NumberArray.size())); }
  void Append(const TbkIntList& List);
  // Index Count appends.
  void Insert(int Index, int Number);

  int Find(int Value) const;
  int IndexOf(int Value) const { return Find(Value); }
  bool InList(int Value) const { return Find(Value) != -1; }

  // Keeps the allocation, so a list refilled on the audio thread does not allocate again.
  void Clear() { FItems.clear(); }
  void SetCapacity(int Capacity) { FItems.reserve(static_cast<std::size_t>(Capacity < 0 ? 0 : Capacity)); }
  void Exchange(int Index1, int Index2);

  // Each position i in turn is exchanged with a position drawn from the whole list (the
  // process-wide generator); deliberately not Fisher-Yates, to keep the sequences the engine makes.
  void Shuffle();
  void Sort();
  void SortDesc();

private:
  struct TItem {
    int Value;
    int Tag;
  };

  void CheckIndex(int Index) const;
  void QuickSort(int L, int R, bool Descending);

  std::vector<TItem> FItems;
  int FTag = 0;
};
