#include "platform/os/UserFolders.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "tests/support/TestFolder.h"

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

TEST(UserFolders, ModuleFileNameInsideALibraryIsTheLibrary) {
  // Loaded by a relative name, then the folder changes: the answer is still the library's full path.
  std::filesystem::path Probe = MODULE_PROBE_PATH;
  std::filesystem::path Old = std::filesystem::current_path();
  std::filesystem::current_path(Probe.parent_path());
  void* Handle = dlopen(("./" + Probe.filename().string()).c_str(), RTLD_NOW | RTLD_LOCAL);
  std::filesystem::current_path("/");
  ASSERT_NE(Handle, nullptr) << dlerror();
  auto Fn = reinterpret_cast<void (*)(char*, unsigned)>(dlsym(Handle, "ProbeModuleFileName"));
  ASSERT_NE(Fn, nullptr);
  char Buffer[PATH_MAX];
  Fn(Buffer, sizeof(Buffer));
  std::filesystem::current_path(Old);
  EXPECT_EQ(std::string(Buffer), std::filesystem::canonical(Probe).string());
  dlclose(Handle);
}
