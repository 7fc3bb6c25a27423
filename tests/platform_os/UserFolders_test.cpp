/*
 * Checks the documents folder read from user-dirs.dirs and the path reported for the module that
 * contains the calling code. DocumentsFolder depends on HOME and XDG_CONFIG_HOME, so each test
 * arranges these and the file before asking. ModuleFileName is asked twice, once linked into this
 * program and once from inside a library loaded at run time.
 */
#include "platform/os/UserFolders.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestFolder.h"

// Each case in a home of its own: the answer is kept for as long as the home stays the same.
TEST(UserFolders, DocumentsFolderIsReadFromTheUsersConfigurationByTheXdgRules) {
  TestFolder T;
  // A line that breaks the format counts as absent and gives Documents below the home. Names have
  // to match in full: $HOMEWORK/x is not $HOME followed by WORK/x, and XDG_DOCUMENTS_DIRS is
  // another key.
  struct Case {
    const char* Name;
    const char* File;  // user-dirs.dirs in the home's .config; nullptr: no file
    std::string Expected;  // below the home when relative
  } Cases[] = {
      {"no file", nullptr, "Documents"},
      {"below the home", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "Papers"},
      {"an absolute path, trailing delimiters dropped", "XDG_DOCUMENTS_DIR=\"/srv/shared docs//\"\n", "/srv/shared docs"},
      {"the home itself: switched off", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "Documents"},
      {"comments ignored, the last line wins",
       "# XDG_DOCUMENTS_DIR=\"$HOME/Not\"\nXDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/B\"\n",
       "B"},
      {"blanks around the sign, escaped characters", "  XDG_DOCUMENTS_DIR = \"$HOME/My \\\"Docs\\\" \\\\ 2\"\n",
       "My \"Docs\" \\ 2"},
      {"a relative path is no folder", "XDG_DOCUMENTS_DIR=\"Papers\"\n", "Documents"},
      {"neither $HOME nor absolute", "XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", "Documents"},
      {"an unclosed quote", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\n", "Documents"},
      {"no quotes", "XDG_DOCUMENTS_DIR=$HOME/Papers\n", "Documents"},
      {"another key", "XDG_DOCUMENTS_DIRS=\"$HOME/Papers\"\n", "Documents"},
  };
  int Index = 0;
  for (const Case& C : Cases) {
    const std::string Home = T / ("home" + std::to_string(Index++));
    std::filesystem::create_directories(Home);
    setenv("HOME", Home.c_str(), 1);
    // TestFolder pointed this at its own .config; without it the .config below the new HOME
    // applies, where the case's file is written.
    unsetenv("XDG_CONFIG_HOME");
    if (C.File) TestFolder::WriteText(Home + "/.config/user-dirs.dirs", C.File);
    EXPECT_EQ(DocumentsFolder(), C.Expected[0] == '/' ? C.Expected : Home + "/" + C.Expected) << C.Name;
  }
}

TEST(UserFolders, TheConfigurationFolderComesFromXdgConfigHomeWhenAbsolute) {
  TestFolder T;
  TestFolder::WriteText(T / "home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Usual\"\n");
  TestFolder::WriteText(T / "elsewhere/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n");
  // The two files name different folders, so the answer shows which one was read.
  setenv("XDG_CONFIG_HOME", (T / "elsewhere").c_str(), 1);
  EXPECT_EQ(DocumentsFolder(), T / "home/Elsewhere");
  // HOME has not changed since the last call, so a remembered answer must also give way when
  // XDG_CONFIG_HOME changes. A relative value is ignored, which leads back to .config in the home.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(DocumentsFolder(), T / "home/Usual");
}

// The folder is read in this process: no program is started for it, so a PATH without any of the
// desktop's tools changes nothing.
TEST(UserFolders, TheDocumentsFolderNeedsNoProgram) {
  TestFolder T;
  TestFolder::WriteText(T / "home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  // Copied into a string, because the pointer from getenv may no longer hold the old text after
  // setenv.
  std::string OldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (T / "empty-bin").c_str(), 1);
  std::string Folder = DocumentsFolder();
  setenv("PATH", OldPath.c_str(), 1);
  EXPECT_EQ(Folder, T / "home/Papers");
}

TEST(UserFolders, DocumentsFolderAnswersSeveralThreadsAtOnce) {
  TestFolder T;
  TestFolder::WriteText(T / "home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  std::atomic<int> Wrong{0};
  std::vector<std::thread> Threads;
  // Eight threads ask 200 times each, 1600 calls in all. The environment is set before they start
  // and left alone until they are joined, since a setenv could collide with a getenv in another
  // thread.
  for (int I = 0; I < 8; ++I)
    Threads.emplace_back([&] {
      for (int K = 0; K < 200; ++K)
        if (DocumentsFolder() != T / "home/Papers") ++Wrong;
    });
  for (std::thread& Th : Threads) Th.join();
  EXPECT_EQ(Wrong.load(), 0);
}

TEST(UserFolders, ModuleFileNameIsThisProgramWhenLinkedIntoIt) {
  char Exe[PATH_MAX];
  // readlink adds no terminating zero, so one byte is held back for the one set at N below.
  ssize_t N = readlink("/proc/self/exe", Exe, sizeof(Exe) - 1);
  ASSERT_GT(N, 0);
  Exe[N] = '\0';
  EXPECT_EQ(ModuleFileName(), std::string(Exe));
}

TEST(UserFolders, ModuleFileNameInsideALibraryIsTheLibrary) {
  // Loaded by a relative name, then the folder changes: the answer is still the library's full path.
  std::filesystem::path Probe = MODULE_PROBE_PATH;
  std::filesystem::path Old = std::filesystem::current_path();
  std::filesystem::current_path(Probe.parent_path());
  // The "./" makes dlopen take the name as a path instead of searching the library folders.
  void* Handle = dlopen(("./" + Probe.filename().string()).c_str(), RTLD_NOW | RTLD_LOCAL);
  // From here a relative name resolved against the current folder would point below "/" and give
  // the wrong path.
  std::filesystem::current_path("/");
  ASSERT_NE(Handle, nullptr) << dlerror();
  auto Fn = reinterpret_cast<void (*)(char*, unsigned)>(dlsym(Handle, "ProbeModuleFileName"));
  ASSERT_NE(Fn, nullptr);
  char Buffer[PATH_MAX];
  Fn(Buffer, sizeof(Buffer));
  std::filesystem::current_path(Old);
  EXPECT_EQ(std::string(Buffer), std::filesystem::canonical(Probe).string());
  // The library stays loaded until its function has run and the answer is in Buffer.
  dlclose(Handle);
}
