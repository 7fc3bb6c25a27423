/*
 * Hands callers the interface held in one atomic pointer, or a shared recording object while that
 * pointer is null. The recorder's message, style and title calls change only its own fields, under
 * one mutex, so calls from several threads don't mix their data. Both message calls overwrite the
 * same last message and raise the same count.
 */
#include "core/bkUserInterface.h"

#include <atomic>

namespace {
std::atomic<IUserInterface*> InstalledUserInterface{nullptr};
}

int TRecordingUserInterface::ShowMessage(TForm* Parent, const std::string& Caption, const std::string& Text,
                                         int Flags) {
  std::lock_guard Lock(FGuard);
  ++FMessageCount;
  FLastMessage = {Parent, Caption, Text, Flags, false};
  // The low four bits hold the button set, so icon bits don't matter: 0x24 (question icon, Yes/No)
  // masks to 4, MB_YESNO, and answers IDYES.
  return (Flags & 0x0F) == MB_YESNO ? IDYES : IDOK;
}

int TRecordingUserInterface::ShowApplicationMessage(const std::string& Caption, const std::string& Text, int Flags) {
  std::lock_guard Lock(FGuard);
  ++FMessageCount;
  FLastMessage = {nullptr, Caption, Text, Flags, true};
  return (Flags & 0x0F) == MB_YESNO ? IDYES : IDOK;
}

std::string TRecordingUserInterface::ActiveStyleName() {
  std::lock_guard Lock(FGuard);
  return FStyleName;
}

void TRecordingUserInterface::ApplyStyle(const std::string& StyleName) {
  std::lock_guard Lock(FGuard);
  FStyleName = StyleName;
}

void TRecordingUserInterface::SetApplicationTitle(const std::string& Title) {
  std::lock_guard Lock(FGuard);
  FApplicationTitle = Title;
}

std::string TRecordingUserInterface::ApplicationTitle() const {
  std::lock_guard Lock(FGuard);
  return FApplicationTitle;
}

int TRecordingUserInterface::MessageCount() const {
  std::lock_guard Lock(FGuard);
  return FMessageCount;
}

TRecordingUserInterface::TMessage TRecordingUserInterface::LastMessage() const {
  std::lock_guard Lock(FGuard);
  // The copy is made before the lock is released, so a later message cannot change it.
  return FLastMessage;
}

void TRecordingUserInterface::Clear() {
  std::lock_guard Lock(FGuard);
  FMessageCount = 0;
  FLastMessage = {};
}

TRecordingUserInterface& DefaultUserInterface() {
  static TRecordingUserInterface Instance;
  return Instance;
}

IUserInterface& UserInterface() {
  // Pairs with the release store in SetUserInterface: a thread that sees the pointer also sees the
  // object as it was built before installation.
  IUserInterface* Installed = InstalledUserInterface.load(std::memory_order_acquire);
  return Installed ? *Installed : DefaultUserInterface();
}

void SetUserInterface(IUserInterface* Value) { InstalledUserInterface.store(Value, std::memory_order_release); }

std::string ErrorMessageText(const std::string& Sentence, const std::string& Detail) {
  return Sentence + "\r\n\r\n\"" + Detail + "\"";
}
