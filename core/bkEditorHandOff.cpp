#include "core/bkEditorHandOff.h"

// The audio thread writes every one of these: none may hide a lock.
static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free &&
              std::atomic<TDateTime>::is_always_lock_free && std::atomic<uint16_t>::is_always_lock_free);

namespace {

int64_t PackLearned(int ParameterIndex, int CC) {
  return (static_cast<int64_t>(static_cast<uint32_t>(ParameterIndex)) << 32) | static_cast<uint32_t>(CC);
}

}  // namespace

TEditorHandOff::TWork::TWork() { Indexes.reserve(MaxQueued); }

TEditorHandOff::TEditorHandOff() {
  for (size_t i = 0; i < FSlots.size(); ++i) FSlots[i].Turn.store(2 * i);
}

// Slot i % MaxQueued serves claim i: it is free for it while its turn is 2i, filled at 2i + 1.
bool TEditorHandOff::Push(int Index) {
  uint64_t claim = FClaimed.load();
  for (;;) {
    TSlot& slot = FSlots[claim % MaxQueued];
    const uint64_t turn = slot.Turn.load(std::memory_order_acquire);
    if (turn == 2 * claim) {
      if (FClaimed.compare_exchange_weak(claim, claim + 1)) {
        slot.Index = Index;
        slot.Turn.store(2 * claim + 1, std::memory_order_release);
        return true;
      }
    } else if (turn < 2 * claim) {
      return false;  // the reader has not emptied this slot since the last round: full
    } else {
      claim = FClaimed.load();  // another writer took this claim
    }
  }
}

bool TEditorHandOff::Pop(int& Index) {
  const uint64_t read = FRead.load();
  TSlot& slot = FSlots[read % MaxQueued];
  if (slot.Turn.load(std::memory_order_acquire) != 2 * read + 1) return false;
  Index = slot.Index;
  slot.Turn.store(2 * (read + MaxQueued), std::memory_order_release);
  FRead.store(read + 1);
  return true;
}

std::atomic<uint16_t>* TEditorHandOff::QueuedTimes(int Index) {
  return Index >= 0 && Index < MaxQueued ? &FQueuedTimes[Index] : nullptr;
}

const std::atomic<uint16_t>* TEditorHandOff::QueuedTimes(int Index) const {
  return Index >= 0 && Index < MaxQueued ? &FQueuedTimes[Index] : nullptr;
}

void TEditorHandOff::AddValueControl(int Index) {
  if (FAll.load()) return;  // a full refresh shows this value too
  std::atomic<uint16_t>* times = QueuedTimes(Index);
  if (times) times->fetch_add(1);
  if (Push(Index)) return;
  if (times) times->fetch_sub(1);
  FAll.store(true);
}

bool TEditorHandOff::AddValueControlOnce(int Index) {
  if (FAll.load()) return true;
  std::atomic<uint16_t>* times = QueuedTimes(Index);
  if (times == nullptr) {
    // An index the queue cannot tell apart: a full refresh shows it.
    FAll.store(true);
    return true;
  }
  uint16_t none = 0;
  if (!times->compare_exchange_strong(none, 1)) return false;
  if (Push(Index)) return true;
  times->fetch_sub(1);
  FAll.store(true);
  return true;
}

bool TEditorHandOff::HasValueControl(int Index) const {
  const std::atomic<uint16_t>* times = QueuedTimes(Index);
  return !FAll.load() && times && times->load() > 0;
}

int TEditorHandOff::ValueControlCount() const {
  if (FAll.load()) return 0;
  return static_cast<int>(FClaimed.load() - FRead.load());
}

void TEditorHandOff::SetLearnedCC(int ParameterIndex, int CC) { FLearned.store(PackLearned(ParameterIndex, CC)); }

bool TEditorHandOff::TurnDueCCTimeIntoRefresh(TDateTime Now) {
  const TDateTime due = FCCTime.load();
  if (!(due > 0.0) || !(Now > due)) return false;
  // Only the writer that still sees the same time turns it into a refresh.
  TDateTime expected = due;
  if (!FCCTime.compare_exchange_strong(expected, 0.0)) return false;
  SetValueControlAll();
  return true;
}

void TEditorHandOff::Take(TWork& Work) {
  Work.Indexes.clear();
  Work.UpdateAll = FAll.exchange(false);
  // One round of the queue at most: what writers add meanwhile waits for the next idle.
  int index;
  for (int i = 0; i < MaxQueued && Pop(index); ++i) {
    if (std::atomic<uint16_t>* times = QueuedTimes(index)) times->fetch_sub(1);
    // A full refresh shows every queued value.
    if (!Work.UpdateAll) Work.Indexes.push_back(index);
  }
  const int64_t learned = FLearned.exchange(-1);
  Work.LearnedParameter = learned < 0 ? -1 : static_cast<int>(learned >> 32);
  Work.LearnedCC = learned < 0 ? 0 : static_cast<int>(static_cast<uint32_t>(learned));
  Work.PresetNameChanged = FPresetNameChanged.exchange(false);
}

void TEditorHandOff::Clear() {
  FAll.store(false);
  int index;
  for (int i = 0; i < MaxQueued && Pop(index); ++i)
    if (std::atomic<uint16_t>* times = QueuedTimes(index)) times->fetch_sub(1);
  FLearned.store(-1);
  FPresetNameChanged.store(false);
  FCCTime.store(0.0);
}
