// vsthost show, as a person uses it: the editor opens in the host's window, a click on the test
// editor's square makes it ask the host for a bigger window, and closing the window through the
// window manager closes the plug-in properly.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "tests/platform_ui_x11/X11TestHost.h"

extern char** environ;

namespace {

TEST(X11VsthostShow, TheEditorGrowsOnAClickAndClosesWithItsWindow) {
  SKIP_WITHOUT_DISPLAY();
  if (!StartWindowManager()) GTEST_SKIP() << "no window manager";
  std::string vsthost = VSTHOST, plugin = X11_TEST_PLUGIN, show = "show";
  char* argv[] = {vsthost.data(), show.data(), plugin.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, vsthost.c_str(), nullptr, nullptr, argv, environ), 0);
  const std::string window = Capture("timeout 10 xdotool search --sync --name 'vsthost editor' | head -1");
  ASSERT_FALSE(window.empty());
  const std::string id = window.substr(0, window.find('\n'));
  Pump(300);
  const std::string before = Capture("xdotool getwindowgeometry " + id);
  EXPECT_NE(before.find("240x120"), std::string::npos) << before;
  // The host's window shows before the editor is in it (long before, on a loaded machine): a
  // click that came too early reached only the host, so the user clicks again.
  std::string after;
  for (int i = 0; i < 10 && after.find("300x160") == std::string::npos; ++i) {
    Xdo("mousemove --window " + id + " 20 20 click 1");
    Pump(500);
    after = Capture("xdotool getwindowgeometry " + id);
  }
  EXPECT_NE(after.find("300x160"), std::string::npos) << after;

  Xdo("windowactivate --sync " + id + " key --clearmodifiers alt+F4");
  int status = -1;
  for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i) Pump(10);
  if (status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "vsthost did not end when its window was closed";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
