/*
 * Counts open holders per parameter, so that overlapping gestures reach the host as one BeginEdit
 * and one EndEdit. Join puts a parameter into a gesture's set and holds it once, and End releases
 * the whole set.
 */
#include "editor/bkEditGestures.h"

#include "core/bkVSTPluginBaseDM.h"
#include "platform/os/ScopeExit.h"
#include "platform/ui/Timer.h"

TEditGestures::TEditGestures(TVSTPluginBase& Module, TComponent* TimerOwner)
    : FModule(Module), FWheelTimer(new TTimer(TimerOwner)) {
  FWheelTimer->SetEnabled(false);
  FWheelTimer->SetInterval(WheelPauseMs);
  FWheelTimer->SetOnTimer([this](TObject*) {
    FWheelTimer->SetEnabled(false);
    End(FWheel);
  });
}

void TEditGestures::Hold(int Index) {
  if (!FModule.ParameterData()->Items(Index).VSTParameter()) return;
  if (FHolds[Index]++ == 0) FModule.BeginEdit(Index);
}

void TEditGestures::Release(int Index) {
  // With a press and a wheel burst both on parameter 5 the count is 2: the burst's end leaves 1,
  // and the press's end sends EndEdit. An index never held, such as one the host does not see, is
  // passed over.
  auto held = FHolds.find(Index);
  if (held == FHolds.end() || --held->second > 0) return;
  FHolds.erase(held);
  FModule.EndEdit(Index);
}

void TEditGestures::Join(std::set<int>& Gesture, int Index) {
  if (Gesture.insert(Index).second) Hold(Index);
}

void TEditGestures::End(std::set<int>& Gesture) {
  // The set is emptied before the releases, so a call that comes back during EndEdit finds the
  // gesture already over.
  const std::set<int> ending = std::move(Gesture);
  Gesture.clear();
  for (int index : ending) Release(index);
}

void TEditGestures::BeginPress(int Index) { Join(FPress, Index); }

void TEditGestures::PollPress(bool Pressing) {
  if (!Pressing) End(FPress);
}

void TEditGestures::Wheel(int Index) {
  Join(FWheel, Index);
  FWheelTimer->SetEnabled(false);
  FWheelTimer->SetEnabled(true);
}

void TEditGestures::Edit(int Index, const std::function<void()>& Change) {
  if (!FPress.empty()) Join(FPress, Index);
  else if (!FWheel.empty()) Join(FWheel, Index);
  if (Editing(Index) || !FModule.ParameterData()->Items(Index).VSTParameter()) return Change();
  Hold(Index);
  const TScopeExit release([&] { Release(Index); });
  Change();
}

void TEditGestures::EndAll() {
  FWheelTimer->SetEnabled(false);
  End(FPress);
  End(FWheel);
  // What is left belongs to an Edit still running; its own Release then finds no entry and sends
  // no second EndEdit.
  while (!FHolds.empty()) {
    const int index = FHolds.begin()->first;
    FHolds.erase(FHolds.begin());
    FModule.EndEdit(index);
  }
}
