#include "platform/os/UserFolders.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "tests/platform_os/TestFolder.h"

TEST(UserFolders, DocumentsFolderFollowsTheUsersConfiguration) {
  TestFolder T;
  // Nothing configured: xdg-user-dir answers the home folder itself, which is not a documents folder.
  EXPECT_EQ(DocumentsFolder(), T / "home/Documents");
  TestFolder::WriteText(T / "home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  EXPECT_EQ(DocumentsFolder(), T / "home/Papers");
}

TEST(UserFolders, WithoutTheToolTheHomeDocumentsFolderIsUsed) {
  TestFolder T;
  TestFolder::WriteText(T / "home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  std::string OldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (T / "empty-bin").c_str(), 1);
  std::string Folder = DocumentsFolder();
  setenv("PATH", OldPath.c_str(), 1);
  EXPECT_EQ(Folder, T / "home/Documents");
}

TEST(UserFolders, ModuleFileNameIsThisProgramWhenLinkedIntoIt) {
  char Exe[PATH_MAX];
  ssize_t N = readlink("/proc/self/exe", Exe, sizeof(Exe) - 1);
  ASSERT_GT(N, 0);
  Exe[N] = '\0';
  EXPECT_EQ(ModuleFileName(), std::string(Exe));
}
