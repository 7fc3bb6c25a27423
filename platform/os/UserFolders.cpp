#include "platform/os/UserFolders.h"

#include "platform/os/Process.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

std::string HomeFolder() {
  if (const char* Home = std::getenv("HOME"); Home && *Home) return Home;
  if (passwd* Pw = getpwuid(getuid()); Pw && Pw->pw_dir) return Pw->pw_dir;
  return std::string();
}

std::string WithoutTrailingDelimiters(std::string Path) {
  while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
  return Path;
}

// The file mapped at Address, from /proc/self/maps ("start-end perms offset dev inode path").
std::string MappedFileOf(const void* Address) {
  std::ifstream Maps("/proc/self/maps");
  auto A = reinterpret_cast<std::uintptr_t>(Address);
  std::string Line;
  while (std::getline(Maps, Line)) {
    unsigned long long Start = 0, End = 0;
    if (std::sscanf(Line.c_str(), "%llx-%llx", &Start, &End) != 2 || A < Start || A >= End) continue;
    std::size_t Slash = Line.find('/');
    if (Slash == std::string::npos) return std::string();
    std::string Path = Line.substr(Slash);
    const std::string Deleted = " (deleted)";
    if (Path.size() > Deleted.size() && Path.compare(Path.size() - Deleted.size(), Deleted.size(), Deleted) == 0)
      Path.resize(Path.size() - Deleted.size());
    return Path;
  }
  return std::string();
}

}  // namespace

std::string DocumentsFolder() {
  std::string Home = WithoutTrailingDelimiters(HomeFolder());
  std::string Output;
  if (RunAndCapture({"xdg-user-dir", "DOCUMENTS"}, Output)) {
    while (!Output.empty() && (Output.back() == '\n' || Output.back() == '\r')) Output.pop_back();
    std::string Folder = WithoutTrailingDelimiters(Output);
    if (!Folder.empty() && Folder[0] == '/' && Folder != Home) return Folder;
  }
  if (Home.empty()) return std::string();
  return Home + "/Documents";
}

std::string ModuleFileName() {
  void* Self = reinterpret_cast<void*>(&ModuleFileName);
  Dl_info Info{};
  if (dladdr(Self, &Info) == 0) return std::string();
  char Resolved[PATH_MAX];
  if (Info.dli_fname && Info.dli_fname[0] == '/' && realpath(Info.dli_fname, Resolved)) return Resolved;
  // A library loaded by a relative name (the host may have changed folder since) or the main program
  // (reported by a bare name, or none): the kernel's map of this process has the absolute path.
  if (std::string Mapped = MappedFileOf(Self); !Mapped.empty()) return Mapped;
  if (Info.dli_fname && *Info.dli_fname && realpath(Info.dli_fname, Resolved)) return Resolved;
  return std::string();
}
