#pragma once
// The owned-item collection under the value lists and note lists: items are created and freed by
// the collection, addressed by a 0-based index, and every change of membership is reported through
// the virtual Update, held back inside BeginUpdate/EndUpdate brackets.

#include <memory>
#include <string>
#include <vector>

#include "platform/os/ListError.h"

template <class TItem>
class TbkCollection {
 public:
  virtual ~TbkCollection() = default;
  TbkCollection(const TbkCollection&) = delete;
  TbkCollection& operator=(const TbkCollection&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }

  // Never null: an index outside the list raises EListError.
  TItem* GetItem(int Index) const {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)].get();
  }

  void Delete(int Index) {
    CheckIndex(Index);
    Release(std::move(FItems[static_cast<size_t>(Index)]));
    FItems.erase(FItems.begin() + Index);
    Changed();
  }

  // Clearing an empty list is no change and reports nothing.
  void Clear() {
    if (FItems.empty()) return;
    for (auto& Item : FItems) Release(std::move(Item));
    FItems.clear();
    Changed();
  }

  void BeginUpdate() { ++FUpdateCount; }
  // Closing the outermost bracket reports once, whether or not anything changed inside.
  void EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) Update(nullptr);
  }

 protected:
  TbkCollection() = default;

  // Called after each change of membership outside a bracket; Item is null when the change
  // concerns the list as a whole (every membership change does).
  virtual void Update(TItem* Item) { (void)Item; }

  // A derived list fills the new item's fields before the list reports it.
  TItem* Append(std::unique_ptr<TItem> Item) {
    FItems.push_back(std::move(Item));
    return FItems.back().get();
  }
  void Changed() {
    if (FUpdateCount == 0) Update(nullptr);
  }
  // Freed items pass through here; a list that reuses its items keeps them.
  virtual void Release(std::unique_ptr<TItem> Item) { Item.reset(); }
  void Reserve(size_t Capacity) { FItems.reserve(Capacity); }

 private:
  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(Index);
  }

  std::vector<std::unique_ptr<TItem>> FItems;
  int FUpdateCount = 0;
};
