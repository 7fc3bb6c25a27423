/*
 * Keeps value and tag in one struct, so a swap or insertion moves both. Indexes from callers are
 * checked before the vector is touched, and lookups scan from the front. Sorting hands the whole
 * range to a recursive exchange sort that compares values alone, so tags do not influence the
 * order.
 */
#include "core/bkIntList.h"

#include <string>
#include <utility>

#include "core/bkRandom.h"

void TbkIntList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
}

int TbkIntList::Items(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<std::size_t>(Index)].Value;
}

int TbkIntList::GetItemTag(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<std::size_t>(Index)].Tag;
}

int TbkIntList::Add(int Number, int Tag) {
  FItems.push_back({Number, Tag});
  return Count() - 1;
}

void TbkIntList::Add(std::span<const int> NumberArray) {
  for (int N : NumberArray) Add(N, 0);
}

void TbkIntList::Append(const TbkIntList& List) {
  // Copied first: appending a list to itself doubles it.
  std::vector<TItem> Items = List.FItems;
  FItems.insert(FItems.end(), Items.begin(), Items.end());
}

void TbkIntList::Insert(int Index, int Number) {
  if (Index < 0 || Index > Count()) throw EListError(Index);
  FItems.insert(FItems.begin() + Index, TItem{Number, 0});
}

// With duplicates the lowest index wins.
int TbkIntList::Find(int Value) const {
  for (std::size_t I = 0; I < FItems.size(); ++I)
    if (FItems[I].Value == Value) return static_cast<int>(I);
  return -1;
}

void TbkIntList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FItems[static_cast<std::size_t>(Index1)], FItems[static_cast<std::size_t>(Index2)]);
}

void TbkIntList::Shuffle() {
  int N = Count();
  // Random is called exactly N times, even when a position is exchanged with itself; an empty list
  // draws nothing.
  for (int I = 0; I < N; ++I) std::swap(FItems[static_cast<std::size_t>(I)], FItems[static_cast<std::size_t>(Random(N))]);
}

void TbkIntList::Sort() {
  // QuickSort reads items before it compares its bounds, so an empty list must not reach it.
  if (Count() >= 2) QuickSort(0, Count() - 1, false);
}

void TbkIntList::SortDesc() {
  if (Count() >= 2) QuickSort(0, Count() - 1, true);
}

// The order of equal values (and so of their tags) is the one this exact procedure leaves: the
// pivot is a position that follows its item through exchanges, not a copy of its value.
void TbkIntList::QuickSort(int L, int R, bool Descending) {
  auto Compare = [this, Descending](int A, int B) {
    int VA = FItems[static_cast<std::size_t>(A)].Value, VB = FItems[static_cast<std::size_t>(B)].Value;
    int C = VA < VB ? -1 : (VA > VB ? 1 : 0);
    return Descending ? -C : C;
  };
  int I;
  do {
    I = L;
    int J = R;
    int P = (L + R) / 2;
    do {
      while (Compare(I, P) < 0) ++I;
      while (Compare(J, P) > 0) --J;
      if (I <= J) {
        std::swap(FItems[static_cast<std::size_t>(I)], FItems[static_cast<std::size_t>(J)]);
        // Sorting 3, 1, 2 starts with P = 1; exchanging positions 0 and 1 moves the pivot value 1
        // to the front, and P follows it to 0.
        if (P == I) P = J;
        else if (P == J) P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    // Recursion handles the left part, the outer loop the right one.
    if (L < J) QuickSort(L, J, Descending);
    L = I;
  } while (I < R);
}
