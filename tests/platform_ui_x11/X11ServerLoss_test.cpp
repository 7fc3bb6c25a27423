// The X server goes away under a plug-in: Quillery, loaded into this process the way a host loads
// it, has its editor open on a server of the test's own, and the test kills that server while the
// editor is open, and again after it was closed. The process goes on; the editor's later calls do
// nothing harmful; an editor opened later answers 0 without a server, and opens on a new one.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/TestHost.h"
#include "tests/platform_ui_x11/X11TestHost.h"
#include "tests/support/ScratchFolder.h"

// Last: Xlib's macros must not meet the headers above.
#include <X11/Xlib.h>

namespace {

// An X server of this test's own, on a display number of its own.
struct TServer {
  pid_t Pid = 0;
  std::string Display;

  bool Start() { return StartXvfb(Pid, Display, false); }
  void Kill() {
    if (Pid <= 0) return;
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    Pid = 0;
  }
  ~TServer() { Kill(); }
};

// The host's side: it survives the loss of its own connection (the test's process must, to tell).
int HostIOError(::Display*) { return 0; }
void HostConnectionLost(::Display*, void*) {}

struct TSurvivingHost {
  ::Display* D = nullptr;
  Window W = 0;
  explicit TSurvivingHost(const std::string& Name) {
    D = XOpenDisplay(Name.c_str());
    if (!D) return;
    XSetIOErrorExitHandler(D, HostConnectionLost, nullptr);
    W = XCreateSimpleWindow(D, DefaultRootWindow(D), 0, 0, 600, 400, 0, 0, 0);
    XMapWindow(D, W);
    XSync(D, False);
  }
  ~TSurvivingHost() {
    if (D) XCloseDisplay(D);
  }
};

// The plug-in in the host, its editor idled every 10 ms as a host does.
struct TPlugin : TTestHost {
  explicit TPlugin(void* Library) {
    if (auto main = reinterpret_cast<TEntry>(dlsym(Library, "VSTPluginMain"))) Create(main);
  }
  intptr_t Open(Window W) { return Dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(W)); }
  void Idle(int Times) {
    for (int i = 0; i < Times; ++i) {
      EditIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

TEST(X11ServerLoss, TheHostGoesOnAndALaterEditorAnswersZeroOrOpensOnANewServer) {
  FreshHome("x11_server_loss");
  XSetIOErrorHandler(HostIOError);
  TServer first;
  if (!first.Start()) GTEST_SKIP() << "no Xvfb";
  setenv("DISPLAY", first.Display.c_str(), 1);
  void* library = dlopen(QUILLERY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  TPlugin plugin(library);
  ASSERT_NE(plugin.Effect(), nullptr);

  // Nothing to show in: no display named, a window that does not exist.
  unsetenv("DISPLAY");
  EXPECT_EQ(plugin.Open(0x1234), 0);
  setenv("DISPLAY", first.Display.c_str(), 1);
  TSurvivingHost host(first.Display);
  ASSERT_NE(host.D, nullptr);
  EXPECT_EQ(plugin.Open(host.W + 0x100000), 0);

  // The server goes while the editor is open.
  ASSERT_EQ(plugin.Open(host.W), 1);
  plugin.Idle(20);
  first.Kill();
  plugin.Idle(20);
  plugin.EditClose();
  // The killed server's number is free for the next server another test starts, which takes the
  // lowest free one: the display named from here on is one no such server takes.
  setenv("DISPLAY", ":65432", 1);
  EXPECT_EQ(plugin.Open(0x1234), 0) << "no server answers on that display";
  plugin.Idle(5);

  // A server runs there again (here: on another display): the next editor opens on it.
  TServer second;
  ASSERT_TRUE(second.Start());
  setenv("DISPLAY", second.Display.c_str(), 1);
  {
    TSurvivingHost again(second.Display);
    ASSERT_NE(again.D, nullptr);
    ASSERT_EQ(plugin.Open(again.W), 1);
    plugin.Idle(20);
    plugin.EditClose();
    plugin.Idle(5);
    // The server goes after the editor was closed: the connection kept from it is found lost at
    // the next open, which then has no server to open on.
    second.Kill();
    setenv("DISPLAY", ":65432", 1);  // as above: the freed number may serve another test at once
    EXPECT_EQ(plugin.Open(again.W), 0);
    plugin.Idle(5);
  }
  SUCCEED() << "the process went on";
}

}  // namespace
