#pragma once
// Work that host threads leave for the editor: parameters whose controls need a refresh (in the
// order queued, duplicates kept), a full refresh, an info-panel text, a new preset name, and the
// moment after which a pending CC sweep turns into a full refresh. The audio thread and the host's
// parameter and chunk threads write it; the editor idle takes it on the user-interface thread.
//
// One short spin guard covers every store and the idle's take; nobody holds it for more than a few
// copies, and nothing allocates under it after construction. The index queue has a fixed size:
// when it is full (no editor open takes it), it collapses into a full refresh, which covers every
// queued index.

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

using TDateTime = double;

class TEditorHandOff {
 public:
  static constexpr int MaxQueued = 1024;
  static constexpr size_t MaxTextBytes = 255;

  // What the idle took, ready to apply outside the guard.
  struct TWork {
    TWork();
    bool UpdateAll = false;
    std::vector<int> Indexes;
    std::string InfoPanelText;
    bool PresetNameChanged = false;
    bool Empty() const { return !UpdateAll && Indexes.empty() && InfoPanelText.empty() && !PresetNameChanged; }
  };

  // DoUpdateValueControlList: appends Index, also when it is queued already.
  void AddValueControl(int Index);
  // Appends Index only when it is not queued yet; True when it was appended (or absorbed by a
  // pending full refresh).
  bool AddValueControlOnce(int Index);
  bool HasValueControl(int Index) const;
  int ValueControlCount() const;
  // DoUpdateValueControlAll.
  void SetValueControlAll();
  bool ValueControlAll() const;
  // DoUpdateInfoPanelText: replaces a text still waiting. Cut at MaxTextBytes on a code point.
  void SetInfoPanelText(const std::string& Text);
  std::string InfoPanelText() const;
  void SetPresetNameChanged();
  // CCTime: 0 = none pending.
  TDateTime CCTime() const { return FCCTime.load(); }
  void SetCCTime(TDateTime Value) { FCCTime.store(Value); }
  // The block step: when a CC time is pending and Now is later, a full refresh replaces it.
  // True when that happened.
  bool TurnDueCCTimeIntoRefresh(TDateTime Now);

  // The idle: moves everything waiting into Work (cleared first) and leaves the hand-off empty.
  void Take(TWork& Work);
  // Editor open: drops everything waiting, the CC time included.
  void Clear();

 private:
  class TGuard {
   public:
    explicit TGuard(std::atomic_flag& Flag);
    ~TGuard();
   private:
    std::atomic_flag& FFlag;
  };
  bool QueuedUnguarded(int Index) const;

  mutable std::atomic_flag FLock = ATOMIC_FLAG_INIT;
  std::array<int, MaxQueued> FIndexes{};
  int FCount = 0;
  bool FAll = false;
  std::array<char, MaxTextBytes + 1> FText{};
  size_t FTextLength = 0;
  bool FPresetNameChanged = false;
  std::atomic<TDateTime> FCCTime{0.0};
};
