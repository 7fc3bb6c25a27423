#pragma once
// Assignments of MIDI controller numbers to parameters. One CC may drive several parameters; each
// parameter has at most one CC. The list order is the order in which parameters first got their CC:
// it is the order of the preset stream's CC section and the order in which one CC drives its
// parameters.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TMidiCCItem {
 public:
  TMidiCCItem() = default;
  TMidiCCItem(int ParameterIndex, const std::string& ParameterName, int CC)
      : FCC(CC), FParameterIndex(ParameterIndex), FParameterName(ParameterName) {}

  int CC() const { return FCC; }
  void SetCC(int Value) { FCC = Value; }
  int ParameterIndex() const { return FParameterIndex; }
  void SetParameterIndex(int Value) { FParameterIndex = Value; }
  const std::string& ParameterName() const { return FParameterName; }
  void SetParameterName(const std::string& Value) { FParameterName = Value; }

  void Assign(const TMidiCCItem& Source);

 private:
  int FCC = 0;
  int FParameterIndex = 0;
  std::string FParameterName;
};

// Two sides. The editor and the host's other threads keep the items under the list's own guard:
// every method takes it, and a caller that walks the items or combines several calls holds Lock()
// for the whole walk. The audio thread never takes that guard. It reads the assignments from a
// table that the other side publishes whole whenever a guard that changed the list is released,
// and it hands the CCs it learns back through a fixed single-producer queue made with the list.
// Until the other side has taken a learned CC into the items (the next time any thread takes the
// guard), the audio thread reads it from that queue, so a learned CC drives its parameter at once.
//
// A table that has been replaced is freed by a later release of the guard, once the audio thread
// has read a newer one: the audio thread acknowledges the table it reads at each call.
class TMidiCCList {
 public:
  // Learned CCs that can wait for the other side before the audio thread learns no more.
  static constexpr int MaxLearned = 64;

  class TGuard {
   public:
    explicit TGuard(const TMidiCCList& List);
    ~TGuard();
    TGuard(const TGuard&) = delete;
    TGuard& operator=(const TGuard&) = delete;

   private:
    const TMidiCCList& FList;
  };

  TMidiCCList();
  ~TMidiCCList();
  TMidiCCList(const TMidiCCList&) = delete;
  TMidiCCList& operator=(const TMidiCCList&) = delete;

  // ---- The editor's and the host threads' side ----
  // The item of ParameterIndex gets the CC (its name stays); without one, a new item is appended.
  const TMidiCCItem* Add(int ParameterIndex, const std::string& ParameterName, int CC);
  // Index of the first item of that parameter or with that CC; -1 when none.
  int Find(int ParameterIndex) const;
  int FindCC(int CC) const;

  // Items and SetItems throw std::out_of_range for an index outside 0..Count()-1. An item stays
  // valid while the caller holds the guard.
  const TMidiCCItem* Items(int Index) const;
  void SetItems(int Index, const TMidiCCItem& Value);
  int Count() const;
  void Clear();
  void Delete(int Index);

  // The name a CC learned on the audio thread gets in the items (the parameter's name); without
  // one, learned items have no name.
  void SetParameterNames(std::function<std::string(int ParameterIndex)> NameOf);

  TGuard Lock() const { return TGuard(*this); }
  // Takes the CCs the audio thread learned into the items and frees the tables it has moved past
  // (as every guard does); the edit idle calls it.
  void Collect() const { TGuard guard(*this); }

  // ---- The audio thread's side: no lock, no allocation ----
  // Whether a learned assignment can be handed over now (fewer than MaxLearned wait).
  bool CanLearn() const;
  // Hands a learned assignment over; False, with nothing handed over, when none can be.
  bool Learn(int ParameterIndex, int CC);
  // Calls Each (ParameterIndex) for every parameter that CC drives, in list order; False when none.
  template <class TEach>
  bool ForEachAssigned(int CC, TEach&& Each) const;

 private:
  struct TEntry {
    int CC;
    int ParameterIndex;
  };
  struct TTable {
    uint64_t Generation = 0;
    uint64_t LearnedTaken = 0;  // learned CCs already among the entries
    std::vector<TEntry> Entries;
  };
  struct TLearned {
    int ParameterIndex = 0;
    int CC = 0;
  };

  void CheckIndex(int Index) const;
  int FindUnguarded(int ParameterIndex) const;
  const TMidiCCItem* AddUnguarded(int ParameterIndex, const std::string& ParameterName, int CC);
  // Under the guard: learned CCs into the items; a new table once the outermost guard goes.
  void TakeLearned() const;
  void Publish() const;
  // The audio thread's table; acknowledges it.
  const TTable& AudioTable() const;
  // The CC that parameter has after the learned CCs from First on (Current when none of them is
  // its); whether one of the learned CCs before Index was that parameter's.
  int LearnedCC(int ParameterIndex, uint64_t First, int Current) const;
  bool LearnedBefore(int ParameterIndex, uint64_t First, uint64_t Index) const;
  static bool InTable(const TTable& Table, int ParameterIndex);

  // The other side's state, under FGuard.
  mutable std::recursive_mutex FGuard;
  mutable int FDepth = 0;
  mutable bool FChanged = false;
  mutable std::vector<std::unique_ptr<TMidiCCItem>> FItems;
  mutable uint64_t FLearnedTaken = 0;
  mutable uint64_t FGeneration = 1;
  mutable std::vector<std::unique_ptr<TTable>> FTables;  // the published one last
  std::function<std::string(int)> FNameOf;

  // Between the sides.
  mutable std::atomic<const TTable*> FPublished{nullptr};
  mutable std::atomic<uint64_t> FAcknowledged{0};
  std::array<TLearned, MaxLearned> FLearned{};
  std::atomic<uint64_t> FLearnedCount{0};  // written by the audio thread only
};

template <class TEach>
bool TMidiCCList::ForEachAssigned(int CC, TEach&& Each) const {
  const TTable& table = AudioTable();
  const uint64_t learned = FLearnedCount.load(std::memory_order_acquire);
  bool any = false;
  for (const TEntry& e : table.Entries)
    if (LearnedCC(e.ParameterIndex, table.LearnedTaken, e.CC) == CC) {
      Each(e.ParameterIndex);
      any = true;
    }
  // Learned CCs of parameters without an item yet come after the items, in the order first learned.
  for (uint64_t i = table.LearnedTaken; i < learned; ++i) {
    const TLearned& l = FLearned[i % MaxLearned];
    if (InTable(table, l.ParameterIndex) || LearnedBefore(l.ParameterIndex, table.LearnedTaken, i)) continue;
    if (LearnedCC(l.ParameterIndex, i, l.CC) == CC) {
      Each(l.ParameterIndex);
      any = true;
    }
  }
  return any;
}
