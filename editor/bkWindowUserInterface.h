#pragma once
// The window side of the core's message and skin interface: the maker's message box, the
// application's message box, the active form, the primary monitor and the style manager.
// Installed by InstallEditorServices.
//
// Messages come from any thread: the host's chunk calls and the module's creation run on threads
// of the host's choosing. A window is touched only on the user-interface thread (the application
// knows it once an editor has opened), and a host's thread never waits on a modal box. So a notice
// from any other thread waits in a short queue and shows at the user-interface thread's next pump
// (the editor idle); a question from there is answered at once as the box's safe default. While
// the module holds the notices (the host opening the editor), those of the user-interface thread
// wait in the same queue too. A notice that is waiting already is not queued again.

#include <mutex>
#include <vector>

#include "core/bkUserInterface.h"

class TWindowUserInterface : public IUserInterface {
 public:
  // Notices that wait for the user-interface thread. When more come, the first ones stay and the
  // latest replaces the last: what went wrong first and how things stand now.
  static constexpr size_t QueueCapacity = 4;

  int ShowMessage(TForm* Parent, const std::string& Caption, const std::string& Text, int Flags) override;
  int ShowApplicationMessage(const std::string& Caption, const std::string& Text, int Flags) override;
  // None off the user-interface thread.
  TForm* ActiveForm() override;
  TForm* FormOf(TVSTEditorForm* Editor) override;
  int PrimaryMonitorPixelsPerInch() override;
  std::string ActiveStyleName() override;
  void ApplyStyle(const std::string& StyleName) override;
  // Every module of the library gives the same name, so only the first one writes it, before any
  // window of the library exists.
  void SetApplicationTitle(const std::string& Title) override;
  void HoldNotices() override;
  void ReleaseNotices() override;

  // Shows the oldest waiting notice when no modal form is open. On the user-interface thread (the
  // application's pump), which shows the next ones at its next calls.
  void ShowQueuedMessages();
  size_t QueuedMessageCount() const;

 private:
  struct TQueuedMessage {
    bool Application = false;  // the application's message box, else the maker's
    std::string Caption;
    std::string Text;
    int Flags = 0;
  };
  // Queues a message of another thread, or one held, and answers SafeAnswer for it.
  int Queue(TQueuedMessage Message, int SafeAnswer);
  // Whether a message with this safe answer waits in the queue rather than showing now.
  bool Waits(int SafeAnswer) const;

  mutable std::mutex FGuard;
  std::vector<TQueuedMessage> FQueue;
  int FHolds = 0;
};

// The instance InstallEditorServices installs as the core's user interface.
TWindowUserInterface& WindowUserInterface();
