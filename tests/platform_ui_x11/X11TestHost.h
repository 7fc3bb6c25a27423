#pragma once
// What the X11 tests share: a host's own connection with a window the test embeds into, the
// server's real input through xdotool (so button and key state change as they do for a user),
// and pumping the layer until something has happened.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/types.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTypes.h"

struct _XDisplay;

// Skips without an X display; with one, the test runs on a display server of its own (Xvfb),
// so the pointer it moves and the windows it maps meet no other program's, and no other
// program's meet the test's. Before any connection of the test's is made.
#define SKIP_WITHOUT_DISPLAY()                                                   \
  do {                                                                           \
    const char* d = std::getenv("DISPLAY");                                      \
    if (!d || !*d) GTEST_SKIP() << "no X display (DISPLAY is not set)";         \
    if (!UsePrivateServer()) GTEST_SKIP() << "no Xvfb for a display of our own"; \
  } while (0)

// Starts the private display server and points DISPLAY at it (once per program); it ends by
// itself when its last client is gone.
bool UsePrivateServer();

// Starts an Xvfb of its own display number (on which it ends by itself once its last client is
// gone, when Terminate); false when there is no Xvfb or it did not start.
bool StartXvfb(pid_t& Server, std::string& Display, bool Terminate);

// Pumps the layer (as editor idle calls do, every 10 ms) until Done or the time is up.
inline bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs = 2000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  for (;;) {
    Application().ProcessMessages();
    if (Done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

inline void Pump(int Ms) { PumpUntil([] { return false; }, Ms); }

// Shows Form modally and pumps, as the host's idle calls do, until it has closed: the result its
// completion got. One still open after the time is cancelled and answers -1.
inline TModalResult RunModal(TForm& Form, int TimeoutMs = 10000) {
  TModalResult result = -1;
  bool done = false;
  Form.ShowModal([&](TModalResult Result) {
    result = Result;
    done = true;
  });
  if (!PumpUntil([&] { return done; }, TimeoutMs)) Form.CancelModal();
  return result;
}

// Real input from the server's test extension.
inline void Xdo(const std::string& Args) {
  const std::string command = "xdotool " + Args + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Pressed and released 5 ms later at a screen point, as a quick tap on a touchpad does.
inline void QuickClick(TPoint P) {
  Xdo("mousemove " + std::to_string(P.X) + " " + std::to_string(P.Y) + " mousedown 1 sleep 0.005 mouseup 1");
}

// What a shell command prints (xdotool's answers).
inline std::string Capture(const std::string& Command) {
  std::string out;
  if (FILE* p = popen(Command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

// For the tests that need a window manager: starts one on the private display server; it ends
// with the test program. False when it is not installed.
bool StartWindowManager();

// A host program's side: its own connection and a top-level window it gives the plug-in. Xlib
// stays inside the helper's source, away from the layer's names.
class THostWindow {
 public:
  using XWindow = unsigned long;
  THostWindow(int X, int Y, int Width, int Height);
  ~THostWindow();
  bool Connected() const { return D != nullptr; }
  uintptr_t Handle() const { return W; }
  TPoint Origin() const { return OriginOf(W); }
  TPoint OriginOf(XWindow Of) const;
  // 0xRRGGBB at a point of the window, the windows inside it included; -1 when unreadable.
  long Pixel(int X, int Y) const;
  bool Exists(XWindow Of) const;
  XWindow Focus() const;
  // Whether another client holds the pointer or the keyboard: the server refuses this
  // connection a grab of either (one that it grants is released at once).
  bool OthersHoldAGrab() const;
  // Gives keys of their own to key symbols the keyboard lacks ("eacute"), as a keyboard layout with
  // those keys does (the test's typing tool would otherwise lend one a key only for a moment).
  bool AddKeys(const std::vector<std::string>& Names);
  // Counts the button presses the server gives the window from now on (a program that watches
  // its own clicks; the server lets one client at a time watch a window's presses).
  void WatchPresses();
  int Presses();
  // This connection holds the pointer, as a program in the middle of a drag does.
  bool GrabPointer();
  void UngrabPointer();
  // The host's window goes before the plug-in is told (some hosts do that).
  void DestroyWindow();
  // The host hides its window (withdraws it, as a host closing its plug-in window does) and shows
  // it again.
  void Hide();
  void Reshow();
  // Whether a window is on the screen (mapped, and its ancestors too).
  bool Viewable(XWindow Of) const;
  // A property of a window as 32-bit items (empty when it is not there).
  std::vector<long> Property(XWindow Of, const char* Name) const;
  // The cursor the server shows now (a new serial for every other cursor image).
  unsigned long CursorSerial() const;
  // Sets or (with an empty Text) removes a text property of the root window, as desktops do
  // with their settings.
  void SetRootText(const char* Name, const std::string& Text);
  // Sets a CARDINAL property of the root window (nothing given: removes it).
  void SetRootCardinals(const char* Name, const std::vector<long>& Values);
  std::string RootText(const char* Name) const;
  std::vector<long> RootCardinals(const char* Name) const { return Property(DefaultRoot(), Name); }
  XWindow DefaultRoot() const;
  // Writes the whole window as PNG.
  bool Snapshot(const std::string& Path) const;
  // Writes 0xRRGGBB pixels as PNG.
  static bool SavePng(const std::string& Path, const std::vector<uint32_t>& Pixels, int Width, int Height);
  // 0xRRGGBB pixels of a rectangle of the screen.
  std::vector<uint32_t> Pixels(int X, int Y, int Width, int Height) const;

 private:
  _XDisplay* D = nullptr;
  XWindow W = 0;
  int FPresses = 0;
};

// The plug-in's side: a borderless blue editor form placed at 0,0 of the host's window at the
// given size, not shown yet.
std::unique_ptr<TForm> NewEmbeddedEditor(const THostWindow& Host, int Width, int Height);

// A test with a host's window and the plug-in's editor in it. TearDown frees the editor and checks
// that the server refused none of our requests since the editor was shown.
class TX11EditorTest : public ::testing::Test {
 protected:
  // Installs the X11 backend, opens the host's window and makes the editor at the window's size
  // (not shown yet: the test adds its controls first). Call through ASSERT_NO_FATAL_FAILURE.
  void OpenHost(int X, int Y, int Width, int Height);
  // Shows the editor, lets it settle and starts counting the server's refusals.
  void ShowEditor(int SettleMs = 150);
  void TearDown() override;

  unsigned long Errors = 0;
  std::unique_ptr<THostWindow> Host;
  std::unique_ptr<TForm> Editor;
};
