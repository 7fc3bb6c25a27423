#include "core/bkEditorHandOff.h"

#include <algorithm>
#include <cstring>

TEditorHandOff::TWork::TWork() {
  Indexes.reserve(MaxQueued);
  InfoPanelText.reserve(MaxTextBytes);
}

TEditorHandOff::TGuard::TGuard(std::atomic_flag& Flag) : FFlag(Flag) {
  while (FFlag.test_and_set(std::memory_order_acquire)) {
  }
}

TEditorHandOff::TGuard::~TGuard() { FFlag.clear(std::memory_order_release); }

bool TEditorHandOff::QueuedUnguarded(int Index) const {
  return std::find(FIndexes.begin(), FIndexes.begin() + FCount, Index) != FIndexes.begin() + FCount;
}

void TEditorHandOff::AddValueControl(int Index) {
  TGuard guard(FLock);
  if (FAll) return;  // a full refresh shows this value too
  if (FCount == MaxQueued) {
    FCount = 0;
    FAll = true;
    return;
  }
  FIndexes[FCount++] = Index;
}

bool TEditorHandOff::AddValueControlOnce(int Index) {
  TGuard guard(FLock);
  if (FAll) return true;
  if (QueuedUnguarded(Index)) return false;
  if (FCount == MaxQueued) {
    FCount = 0;
    FAll = true;
    return true;
  }
  FIndexes[FCount++] = Index;
  return true;
}

bool TEditorHandOff::HasValueControl(int Index) const {
  TGuard guard(FLock);
  return QueuedUnguarded(Index);
}

int TEditorHandOff::ValueControlCount() const {
  TGuard guard(FLock);
  return FCount;
}

void TEditorHandOff::SetValueControlAll() {
  TGuard guard(FLock);
  FAll = true;
  FCount = 0;
}

bool TEditorHandOff::ValueControlAll() const {
  TGuard guard(FLock);
  return FAll;
}

void TEditorHandOff::SetInfoPanelText(const std::string& Text) {
  size_t n = std::min(Text.size(), MaxTextBytes);
  if (n < Text.size())
    while (n > 0 && (static_cast<unsigned char>(Text[n]) & 0xC0) == 0x80) --n;
  TGuard guard(FLock);
  std::memcpy(FText.data(), Text.data(), n);
  FTextLength = n;
}

std::string TEditorHandOff::InfoPanelText() const {
  TGuard guard(FLock);
  return std::string(FText.data(), FTextLength);
}

void TEditorHandOff::SetPresetNameChanged() {
  TGuard guard(FLock);
  FPresetNameChanged = true;
}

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
  Work.InfoPanelText.clear();
  TGuard guard(FLock);
  Work.UpdateAll = FAll;
  Work.Indexes.insert(Work.Indexes.end(), FIndexes.begin(), FIndexes.begin() + FCount);
  Work.InfoPanelText.assign(FText.data(), FTextLength);
  Work.PresetNameChanged = FPresetNameChanged;
  FAll = false;
  FCount = 0;
  FTextLength = 0;
  FPresetNameChanged = false;
}

void TEditorHandOff::Clear() {
  TGuard guard(FLock);
  FAll = false;
  FCount = 0;
  FTextLength = 0;
  FPresetNameChanged = false;
  FCCTime.store(0.0);
}
