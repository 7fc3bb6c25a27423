#pragma once
// Work that host threads leave for the editor: parameters whose controls need a refresh (in the
// order queued, duplicates kept), a full refresh, a CC just learned (for the info panel), a new
// preset name, and the moment after which a pending CC sweep turns into a full refresh. The audio
// thread and the host's parameter and chunk threads write it; the editor idle takes it on the
// user-interface thread.
//
// No writer ever waits: the indexes go through a bounded queue of several writers and one reader
// in which each writer claims its slot with a compare-and-swap, and everything else is an atomic.
// The queue keeps the order in which writers claimed their slots; a slot claimed but not yet
// filled holds the reader back until its next idle. When the queue is full (no editor open takes
// it), it collapses into a full refresh, which covers every queued index. Nothing allocates after
// construction.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

using TDateTime = double;

class TEditorHandOff {
 public:
  static constexpr int MaxQueued = 1024;

  // What the idle took, ready to apply.
  struct TWork {
    TWork();
    bool UpdateAll = false;
    std::vector<int> Indexes;
    // The CC learned last for the parameter at LearnedParameter; -1 when none.
    int LearnedParameter = -1;
    int LearnedCC = 0;
    bool PresetNameChanged = false;
    bool Empty() const { return !UpdateAll && Indexes.empty() && LearnedParameter < 0 && !PresetNameChanged; }
  };

  TEditorHandOff();

  // DoUpdateValueControlList: appends Index, also when it is queued already.
  void AddValueControl(int Index);
  // Appends Index only when it is not queued yet; True when it was appended (or absorbed by a
  // pending full refresh).
  bool AddValueControlOnce(int Index);
  bool HasValueControl(int Index) const;
  int ValueControlCount() const;
  // DoUpdateValueControlAll.
  void SetValueControlAll() { FAll.store(true); }
  bool ValueControlAll() const { return FAll.load(); }
  // DoUpdateInfoPanelText of a learned CC: the idle shows the parameter's name and the CC. Replaces
  // one still waiting.
  void SetLearnedCC(int ParameterIndex, int CC);
  void SetPresetNameChanged() { FPresetNameChanged.store(true); }
  // CCTime: 0 = none pending.
  TDateTime CCTime() const { return FCCTime.load(); }
  void SetCCTime(TDateTime Value) { FCCTime.store(Value); }
  // The block step: when a CC time is pending and Now is later, a full refresh replaces it.
  // True when that happened.
  bool TurnDueCCTimeIntoRefresh(TDateTime Now);

  // The idle (one thread): moves everything waiting into Work (cleared first) and leaves the
  // hand-off empty.
  void Take(TWork& Work);
  // Editor open (the idle's thread): drops everything waiting, the CC time included.
  void Clear();

 private:
  struct TSlot {
    std::atomic<uint64_t> Turn;  // the claim that may fill it (even) or read it (odd)
    int Index = 0;
  };
  bool Push(int Index);
  bool Pop(int& Index);
  // How often an index of 0..MaxQueued-1 is queued, for AddValueControlOnce.
  std::atomic<uint16_t>* QueuedTimes(int Index);
  const std::atomic<uint16_t>* QueuedTimes(int Index) const;

  std::array<TSlot, MaxQueued> FSlots;
  std::atomic<uint64_t> FClaimed{0};
  std::atomic<uint64_t> FRead{0};  // written by the reader only
  std::array<std::atomic<uint16_t>, MaxQueued> FQueuedTimes{};
  std::atomic<bool> FAll{false};
  std::atomic<int64_t> FLearned{-1};
  std::atomic<bool> FPresetNameChanged{false};
  std::atomic<TDateTime> FCCTime{0.0};
};
