#pragma once
// The application object: owner of top-level forms, its title, its exception handler and message
// box, and the timers' schedule. Every exception that an event handler, a timer or a menu command
// raises ends at the layer's dispatch and goes to HandleException; none unwinds into the host.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Component.h"

class TTimer;
class TForm;

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  // Called inside a catch block: OnException when assigned, else ShowException. Never raises;
  // outside a catch block it does nothing.
  void HandleException(TObject* Sender);
  void ShowException(const std::exception& E);
  TExceptionEvent OnException;

  // The plain message box in the system look (flags and answers as the system's MB_ and ID
  // values): shown modally, it returns at once; OnDone (when given) learns the answer.
  void MessageBox(const std::string& Text, const std::string& Caption, int Flags,
                  std::function<void(int Answer)> OnDone = {});
  // What that box answers when the user cannot choose (closed through the window system, or
  // asked where no one sees it): Cancel where it has one, else No, else its only or last button.
  static int MessageBoxSafeAnswer(int Flags);

  // The user-interface thread: the one that embeds a form in a host's window or pumps the
  // application. Until one of them has happened no thread is it. Windows are touched from it
  // alone; other threads leave their work for its next pump.
  void NoteUserInterfaceThread() { FUserInterfaceThread.store(std::this_thread::get_id()); }
  bool IsUserInterfaceThread() const { return FUserInterfaceThread.load() == std::this_thread::get_id(); }
  bool HasUserInterfaceThread() const { return FUserInterfaceThread.load() != std::thread::id(); }

  // Pumps pending window events without waiting, fires the due timers, then runs the pump
  // handlers. Notes the calling thread as the user-interface thread.
  void ProcessMessages();
  // Work that runs at the end of every ProcessMessages, through the layer's dispatch. Handlers stay
  // for the library's lifetime.
  void AddPumpHandler(std::function<void()> Handler) { FPumpHandlers.push_back(std::move(Handler)); }

  // Timers: fire every active timer that is due by the backend's clock.
  void ProcessTimers();
  // Milliseconds until the next timer is due (-1: none active).
  int64_t MsUntilNextTimer() const;
  // Fires timers due up to Until one by one in time order, setting the clock step by step through
  // SetClock (the headless backend's virtual clock).
  void RunTimersUntil(uint64_t Until, const std::function<void(uint64_t)>& SetClock);

 private:
  friend class TTimer;
  void Schedule(TTimer* Timer);
  void Unschedule(TTimer* Timer);
  TTimer* NextDue(uint64_t Until) const;

  std::string FTitle;
  std::vector<TTimer*> FTimers;
  bool FHandlingException = false;
  std::atomic<std::thread::id> FUserInterfaceThread{};
  std::vector<std::function<void()>> FPumpHandlers;
};

TApplication& Application();
