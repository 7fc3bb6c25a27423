/*
 * Maps parameters to CC numbers, shared between an editor side that locks and an audio side that
 * does not. Editor calls open a TGuard, which first merges the pairs the audio thread learned and,
 * when the outermost guard closes after a change, publishes a fresh table. The audio thread reads
 * that table and leaves new pairs in a ring, whose slots become free once a table it reads counts
 * them as taken.
 */
#include "core/bkMidiCC.h"

#include <algorithm>
#include <stdexcept>

void TMidiCCItem::Assign(const TMidiCCItem& Source) {
  FCC = Source.FCC;
  FParameterIndex = Source.FParameterIndex;
  FParameterName = Source.FParameterName;
}

// ---- The guard of the editor's side ----

TMidiCCList::TGuard::TGuard(const TMidiCCList& List) : FList(List) {
  FList.FGuard.lock();
  // Only the outermost guard merges, so calls nested in it work on one settled list.
  if (FList.FDepth++ == 0) FList.TakeLearned();
}

TMidiCCList::TGuard::~TGuard() {
  if (--FList.FDepth == 0 && FList.FChanged) {
    try {
      FList.Publish();
    } catch (...) {
      // Out of memory: the audio thread keeps the table it has; the next guard publishes again.
    }
  }
  FList.FGuard.unlock();
}

TMidiCCList::TMidiCCList() {
  auto table = std::make_unique<TTable>();
  table->Generation = FGeneration;
  FPublished.store(table.get());
  FTables.push_back(std::move(table));
}

TMidiCCList::~TMidiCCList() = default;

void TMidiCCList::TakeLearned() const {
  // Matches the release store in Learn: the pairs below this count are completely written.
  const uint64_t learned = FLearnedCount.load(std::memory_order_acquire);
  for (; FLearnedTaken < learned; ++FLearnedTaken) {
    const TLearned& l = FLearned[FLearnedTaken % MaxLearned];
    std::string name;
    if (FNameOf) {
      try {
        name = FNameOf(l.ParameterIndex);
      } catch (...) {
        // A parameter the names do not know keeps its index; the name stays empty.
      }
    }
    const_cast<TMidiCCList*>(this)->AddUnguarded(l.ParameterIndex, name, l.CC);
  }
}

void TMidiCCList::Publish() const {
  auto table = std::make_unique<TTable>();
  table->Generation = ++FGeneration;
  // Travels with the entries it belongs to: pairs from this number on are not in the table yet.
  table->LearnedTaken = FLearnedTaken;
  table->Entries.reserve(FItems.size());
  for (const auto& item : FItems) table->Entries.push_back({item->CC(), item->ParameterIndex()});
  FTables.push_back(std::move(table));
  FPublished.store(FTables.back().get());
  // Cleared only after the new table is out, so an exception on the way leaves the change pending.
  FChanged = false;
  // Every table older than the one the audio thread last read is out of its reach.
  const uint64_t acknowledged = FAcknowledged.load();
  FTables.erase(std::remove_if(FTables.begin(), FTables.end() - 1,
                               [acknowledged](const std::unique_ptr<TTable>& t) { return t->Generation < acknowledged; }),
                FTables.end() - 1);
}

void TMidiCCList::SetParameterNames(std::function<std::string(int)> NameOf) {
  TGuard guard(*this);
  FNameOf = std::move(NameOf);
}

// ---- The items ----

int TMidiCCList::FindUnguarded(int ParameterIndex) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->ParameterIndex() == ParameterIndex) return static_cast<int>(i);
  return -1;
}

// A parameter already listed keeps its item, place and name and gets just the CC: index 5 added
// with CC 7 and then CC 11 leaves one item with 11.
const TMidiCCItem* TMidiCCList::AddUnguarded(int ParameterIndex, const std::string& ParameterName, int CC) {
  const int index = FindUnguarded(ParameterIndex);
  TMidiCCItem* item;
  if (index >= 0) {
    item = FItems[index].get();
  } else {
    // Items are allocated singly, so growing the vector leaves pointers returned earlier valid;
    // Delete and Clear end them.
    FItems.push_back(std::make_unique<TMidiCCItem>(ParameterIndex, ParameterName, CC));
    item = FItems.back().get();
  }
  item->SetCC(CC);
  FChanged = true;
  return item;
}

const TMidiCCItem* TMidiCCList::Add(int ParameterIndex, const std::string& ParameterName, int CC) {
  TGuard guard(*this);
  return AddUnguarded(ParameterIndex, ParameterName, CC);
}

int TMidiCCList::Find(int ParameterIndex) const {
  TGuard guard(*this);
  return FindUnguarded(ParameterIndex);
}

int TMidiCCList::FindCC(int CC) const {
  TGuard guard(*this);
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->CC() == CC) return static_cast<int>(i);
  return -1;
}

const TMidiCCItem* TMidiCCList::Items(int Index) const {
  TGuard guard(*this);
  CheckIndex(Index);
  return FItems[Index].get();
}

void TMidiCCList::SetItems(int Index, const TMidiCCItem& Value) {
  TGuard guard(*this);
  CheckIndex(Index);
  FItems[Index]->Assign(Value);
  FChanged = true;
}

int TMidiCCList::Count() const {
  TGuard guard(*this);
  return static_cast<int>(FItems.size());
}

void TMidiCCList::Clear() {
  TGuard guard(*this);
  FItems.clear();
  FChanged = true;
}

void TMidiCCList::Delete(int Index) {
  TGuard guard(*this);
  CheckIndex(Index);
  FItems.erase(FItems.begin() + Index);
  FChanged = true;
}

void TMidiCCList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(FItems.size()))
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
}

// ---- The audio thread's side ----

const TMidiCCList::TTable& TMidiCCList::AudioTable() const {
  const TTable* table = FPublished.load();
  // Tells Publish that older tables may go, so a reference from an earlier call must not be used
  // past this one.
  FAcknowledged.store(table->Generation);
  return *table;
}

bool TMidiCCList::CanLearn() const {
  // The slots from the table's first untaken one on are still read here: none is reused before
  // a table has taken it.
  return FLearnedCount.load(std::memory_order_relaxed) - AudioTable().LearnedTaken < MaxLearned;
}

bool TMidiCCList::Learn(int ParameterIndex, int CC) {
  if (!CanLearn()) return false;
  // Relaxed is enough because Learn is the count's only writer. The slot is filled before the
  // count moves, or TakeLearned could read a half-written pair.
  const uint64_t learned = FLearnedCount.load(std::memory_order_relaxed);
  FLearned[learned % MaxLearned] = {ParameterIndex, CC};
  FLearnedCount.store(learned + 1, std::memory_order_release);
  return true;
}

// The latest pair wins: Current 7 with CC 20 and then 21 learned for the parameter returns 21;
// with none learned, Current comes back.
int TMidiCCList::LearnedCC(int ParameterIndex, uint64_t First, int Current) const {
  const uint64_t learned = FLearnedCount.load(std::memory_order_acquire);
  for (uint64_t i = First; i < learned; ++i)
    if (FLearned[i % MaxLearned].ParameterIndex == ParameterIndex) Current = FLearned[i % MaxLearned].CC;
  return Current;
}

// Index itself is excluded: First 3 and Index 5 look at pairs 3 and 4.
bool TMidiCCList::LearnedBefore(int ParameterIndex, uint64_t First, uint64_t Index) const {
  for (uint64_t i = First; i < Index; ++i)
    if (FLearned[i % MaxLearned].ParameterIndex == ParameterIndex) return true;
  return false;
}

bool TMidiCCList::InTable(const TTable& Table, int ParameterIndex) {
  for (const TEntry& e : Table.Entries)
    if (e.ParameterIndex == ParameterIndex) return true;
  return false;
}
