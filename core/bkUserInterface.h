#pragma once
// What the core shows through the window layer: message boxes and the skin. The core builds and runs
// without a window; the editor side installs its implementation at the plug-in's entry. Until then
// (and in tests) a recording stand-in answers: it shows nothing, remembers the last message and keeps
// the name of the style applied last.

#include <atomic>
#include <mutex>
#include <string>

#include "platform/os/MessageBoxFlags.h"

class TForm;  // a form of the window layer; the core only passes it on as a message's parent
class TVSTEditorForm;

class IUserInterface {
 public:
  virtual ~IUserInterface() = default;
  // The maker's modal message box over Parent (none: no parent). It shows and the call returns at
  // once, answering the box's safe answer (OK for a notice), since no caller waits for the user.
  virtual int ShowMessage(TForm* Parent, const std::string& Caption, const std::string& Text, int Flags) = 0;
  // The class library's application message box, likewise; only the skin error uses it.
  virtual int ShowApplicationMessage(const std::string& Caption, const std::string& Text, int Flags) = 0;
  // The form that has the focus, or none; the form of an editor window (none for none).
  virtual TForm* ActiveForm() = 0;
  virtual TForm* FormOf(TVSTEditorForm* Editor) = 0;
  // Pixels per inch of the primary monitor, at least 96 (96 when it cannot be read).
  virtual int PrimaryMonitorPixelsPerInch() = 0;
  // The visual style in use for the whole library, and applying one by name (raises on failure).
  virtual std::string ActiveStyleName() = 0;
  virtual void ApplyStyle(const std::string& StyleName) = 0;
  // The application's title, which a message box with an empty caption shows: the product's name,
  // given by the module when it is created.
  virtual void SetApplicationTitle(const std::string& Title) = 0;
  // While a hold lasts (holds nest), notices wait and show at the user-interface thread's first
  // pump after the last hold ends, a notice given twice once; questions are asked as before. The
  // module holds them while the host opens its editor or asks its size, so that no box comes up
  // inside those calls: what they report shows at the open editor's next idle.
  virtual void HoldNotices() = 0;
  virtual void ReleaseNotices() = 0;
};

// Holds the notices while it lives.
class TNoticeHold {
 public:
  explicit TNoticeHold(IUserInterface& UI) : FUI(UI) { FUI.HoldNotices(); }
  ~TNoticeHold() { FUI.ReleaseNotices(); }
  TNoticeHold(const TNoticeHold&) = delete;
  TNoticeHold& operator=(const TNoticeHold&) = delete;

 private:
  IUserInterface& FUI;
};

// The stand-in: shows nothing and answers OK (Yes for a question that asks Yes or No).
class TRecordingUserInterface : public IUserInterface {
 public:
  struct TMessage {
    TForm* Parent = nullptr;
    std::string Caption;
    std::string Text;
    int Flags = 0;
    bool Application = false;  // shown with the application message box
  };

  int ShowMessage(TForm* Parent, const std::string& Caption, const std::string& Text, int Flags) override;
  int ShowApplicationMessage(const std::string& Caption, const std::string& Text, int Flags) override;
  TForm* ActiveForm() override { return nullptr; }
  TForm* FormOf(TVSTEditorForm*) override { return nullptr; }
  int PrimaryMonitorPixelsPerInch() override { return FPixelsPerInch.load(); }
  void SetPrimaryMonitorPixelsPerInch(int Value) { FPixelsPerInch.store(Value); }
  std::string ActiveStyleName() override;
  void ApplyStyle(const std::string& StyleName) override;
  void SetApplicationTitle(const std::string& Title) override;
  std::string ApplicationTitle() const;
  // It shows nothing, so nothing waits: every message is recorded as it comes.
  void HoldNotices() override {}
  void ReleaseNotices() override {}

  int MessageCount() const;
  TMessage LastMessage() const;
  void Clear();

 private:
  mutable std::mutex FGuard;
  int FMessageCount = 0;
  TMessage FLastMessage;
  std::string FStyleName = "Vudaro";
  std::string FApplicationTitle;
  std::atomic<int> FPixelsPerInch{96};
};

// The process-wide user interface: the one installed, else the library's recording stand-in.
IUserInterface& UserInterface();
TRecordingUserInterface& DefaultUserInterface();
// Installs the window layer's implementation (nullptr goes back to the stand-in). The object must
// live as long as the library.
void SetUserInterface(IUserInterface* Value);

// The system's error text: a fixed sentence, two line breaks (CR LF), then the detail in double quotes.
std::string ErrorMessageText(const std::string& Sentence, const std::string& Detail);
