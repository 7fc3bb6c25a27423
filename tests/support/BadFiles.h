#pragma once
// What a data folder may hold where a preset or settings file should be: a FIFO, a link to an
// endless device, a folder, a file the user has no rights to, a huge sparse file. The tests of
// every reader run over this table; each must answer at once with its error or its defaults and
// leave the entry as it was.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

enum class TBadFile { bfFifo, bfLinkToDevZero, bfFolder, bfUnreadable, bfHugeSparse };

struct TBadFileCase {
  const char* Name;
  TBadFile Kind;
};

inline const std::vector<TBadFileCase>& BadFileCases() {
  static const std::vector<TBadFileCase> cases = {{"FIFO", TBadFile::bfFifo},
                                                  {"link to /dev/zero", TBadFile::bfLinkToDevZero},
                                                  {"folder", TBadFile::bfFolder},
                                                  {"unreadable", TBadFile::bfUnreadable},
                                                  {"1 GB sparse file", TBadFile::bfHugeSparse}};
  return cases;
}

// Puts an entry of that kind at Path (its folder exists). An unreadable file holds Content, mode
// 000; its folder is opened to everyone, so a writer without rights could replace it.
inline void MakeBadFile(const std::filesystem::path& Path, TBadFile Kind, const std::string& Content = "[Config]\nSkin=3\n") {
  namespace fs = std::filesystem;
  switch (Kind) {
    case TBadFile::bfFifo: mkfifo(Path.c_str(), 0644); break;
    case TBadFile::bfLinkToDevZero: fs::create_symlink("/dev/zero", Path); break;
    case TBadFile::bfFolder: fs::create_directory(Path); break;
    case TBadFile::bfUnreadable: {
      FILE* f = fopen(Path.c_str(), "wb");
      fwrite(Content.data(), 1, Content.size(), f);
      fclose(f);
      chmod(Path.c_str(), 0);
      chmod(Path.parent_path().c_str(), 0777);
      break;
    }
    case TBadFile::bfHugeSparse: {
      FILE* f = fopen(Path.c_str(), "wb");
      fwrite("mmst", 1, 4, f);
      fclose(f);
      fs::resize_file(Path, std::uintmax_t(1) << 30);
      break;
    }
  }
}

// What the entry is, to compare before and after: its kind, size and mode (links not followed).
inline std::string EntryState(const std::filesystem::path& Path) {
  struct stat st;
  if (lstat(Path.c_str(), &st) != 0) return "missing";
  return std::to_string(st.st_mode) + "/" + std::to_string(st.st_size) + "/" + std::to_string(st.st_ino);
}

// Runs Body as a user whom the files' modes bind and gives its result: in a child that gives up
// root's power to read and search past a file's mode when the test runs as root (root reads every
// file), else right here. The child stays the owner of what the test made, so it reaches the data
// folder wherever the build tree lies (a private folder too), and a file of mode 000 is closed to
// it. Body must not use the test framework's assertions (a child's failures would be lost): it
// answers 0 for success, anything else for a failure the caller reports.
inline int RunWithoutRights(const std::function<int()>& Body) {
  if (geteuid() != 0) return Body();
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) _exit(126);
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
      const uint32_t bit = uint32_t(1) << (cap % 32);
      data[cap / 32].effective &= ~bit;
      data[cap / 32].permitted &= ~bit;
      data[cap / 32].inheritable &= ~bit;
    }
    if (syscall(SYS_capset, &header, data) != 0) _exit(126);
    _exit(Body() & 0x7F);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// How long Body takes.
inline std::chrono::milliseconds TimeOf(const std::function<void()>& Body) {
  const auto start = std::chrono::steady_clock::now();
  Body();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Runs Body as the one who reads an entry of that kind: without rights for an unreadable file.
inline int RunAsReaderOf(TBadFile Kind, const std::function<int()>& Body) {
  return Kind == TBadFile::bfUnreadable ? RunWithoutRights(Body) : Body();
}
