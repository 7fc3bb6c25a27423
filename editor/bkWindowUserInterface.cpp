#include "editor/bkWindowUserInterface.h"

#include "editor/bkMsgBox.h"
#include "editor/bkPrimaryMonitorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Styles.h"
#include "platform/vst/VSTEditorForm.h"

// The core shows its errors from inside its own error handling, which goes on after the message
// (a preset that failed to load still ends its loading): a box that fails answers as if closed and
// raises nothing.
int TWindowUserInterface::ShowMessage(TForm* Parent, const std::string& Caption, const std::string& Text, int Flags) {
  const int safeAnswer = TfrmMsgBox::SafeAnswer(Flags);
  // The parent is not kept: it may be gone by the time the notice shows.
  if (Waits(safeAnswer)) return Queue({false, Caption, Text, Flags}, safeAnswer);
  try {
    ShowMsgBox(Parent, Text, Caption, Flags);
  } catch (...) {
  }
  return safeAnswer;
}

int TWindowUserInterface::ShowApplicationMessage(const std::string& Caption, const std::string& Text, int Flags) {
  const int safeAnswer = TApplication::MessageBoxSafeAnswer(Flags);
  if (Waits(safeAnswer)) return Queue({true, Caption, Text, Flags}, safeAnswer);
  try {
    Application().MessageBox(Text, Caption, Flags);
  } catch (...) {
  }
  return safeAnswer;
}

int TWindowUserInterface::Queue(TQueuedMessage Message, int SafeAnswer) {
  // A box whose safe answer is OK has nothing else to offer: a notice, shown later. A question is
  // answered now with its safe default (No, or Cancel where it has one) and not shown: the caller
  // has already gone on with that answer, so a box asking later would offer a choice that is gone.
  if (SafeAnswer != IDOK) return SafeAnswer;
  std::lock_guard Lock(FGuard);
  for (const TQueuedMessage& m : FQueue)
    if (m.Application == Message.Application && m.Caption == Message.Caption && m.Text == Message.Text &&
        m.Flags == Message.Flags)
      return SafeAnswer;
  if (FQueue.size() < QueueCapacity) FQueue.push_back(std::move(Message));
  else FQueue.back() = std::move(Message);
  return SafeAnswer;
}

bool TWindowUserInterface::Waits(int SafeAnswer) const {
  if (!Application().IsUserInterfaceThread()) return true;
  std::lock_guard Lock(FGuard);
  return FHolds > 0 && SafeAnswer == IDOK;
}

void TWindowUserInterface::HoldNotices() {
  std::lock_guard Lock(FGuard);
  ++FHolds;
}

void TWindowUserInterface::ReleaseNotices() {
  std::lock_guard Lock(FGuard);
  if (FHolds > 0) --FHolds;
}

void TWindowUserInterface::ShowQueuedMessages() {
  // One notice at a time, each once nothing modal is open: they never stack up over each other or
  // over a dialog the user is answering. The next one follows as the one before closes.
  if (!Application().IsUserInterfaceThread() || TForm::ModalFormOpen()) return;
  TQueuedMessage m;
  {
    std::lock_guard Lock(FGuard);
    if (FHolds > 0 || FQueue.empty()) return;
    m = std::move(FQueue.front());
    FQueue.erase(FQueue.begin());
  }
  const auto next = [this](int) { ShowQueuedMessages(); };
  if (m.Application) Application().MessageBox(m.Text, m.Caption, m.Flags, next);
  else ShowMsgBox(Screen().ActiveForm(), m.Text, m.Caption, m.Flags, next);
}

size_t TWindowUserInterface::QueuedMessageCount() const {
  std::lock_guard Lock(FGuard);
  return FQueue.size();
}

TForm* TWindowUserInterface::ActiveForm() {
  return Application().IsUserInterfaceThread() ? Screen().ActiveForm() : nullptr;
}

TForm* TWindowUserInterface::FormOf(TVSTEditorForm* Editor) { return dynamic_cast<TForm*>(Editor); }

int TWindowUserInterface::PrimaryMonitorPixelsPerInch() { return PrimaryMonitorView().PixelsPerInch; }

std::string TWindowUserInterface::ActiveStyleName() { return StyleServices().Name(); }

void TWindowUserInterface::ApplyStyle(const std::string& StyleName) { TStyleManager::SetStyle(StyleName); }

void TWindowUserInterface::SetApplicationTitle(const std::string& Title) {
  if (Application().Title() != Title) Application().SetTitle(Title);
}

TWindowUserInterface& WindowUserInterface() {
  // Freed when the library unloads. The installer below makes it before the application, so it
  // outlives the application's forms, which may still report as they go; no host thread calls
  // into a library being unloaded.
  static TWindowUserInterface instance;
  return instance;
}
