/*
 * Checks that ResolveShellLink accepts a symbolic link only if it leads to a folder. Any other
 * entry is unresolved, and a path with no entry is missing.
 */
#include "platform/os/ShellLink.h"

#include <filesystem>

#include "tests/support/TestFolder.h"

TEST(ShellLink, ResolvesOnlyLinksThatLeadToAFolder) {
  TestFolder T;
  namespace fs = std::filesystem;
  fs::create_directories(T / "target");
  TestFolder::WriteText(T / "file", "");
  fs::create_symlink(T / "target", T / "abs.lnk");
  // Relative link text counts from the folder holding the link, not from the working directory.
  fs::create_symlink("target/", T / "rel.lnk");
  fs::create_symlink(T / "gone", T / "dangling.lnk");
  fs::create_symlink(T / "file", T / "tofile.lnk");
  TestFolder::WriteText(T / "plain.lnk", "");  // e.g. a shortcut file copied from another system
  struct Case {
    const char* Link;
    TLinkState State;
  } Cases[] = {{"abs.lnk", TLinkState::lsResolved},        {"rel.lnk", TLinkState::lsResolved},
               {"dangling.lnk", TLinkState::lsUnresolved}, {"tofile.lnk", TLinkState::lsUnresolved},
               {"plain.lnk", TLinkState::lsUnresolved},    {"none.lnk", TLinkState::lsMissing}};
  for (const Case& C : Cases) {
    // The marker shows whether a lookup that fails has written to its output.
    std::string Target = "untouched";
    EXPECT_EQ(ResolveShellLink(T / C.Link, Target), C.State) << C.Link;
    // Comparing canonical paths evens out a trailing delimiter or a different spelling of the same
    // folder.
    if (C.State == TLinkState::lsResolved) EXPECT_EQ(fs::canonical(Target), fs::canonical(T / "target")) << C.Link;
    else EXPECT_EQ(Target, "untouched") << C.Link;
  }
  std::string Target;
  EXPECT_EQ(ResolveShellLink("", Target), TLinkState::lsMissing);
}
