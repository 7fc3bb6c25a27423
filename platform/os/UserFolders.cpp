#include "platform/os/UserFolders.h"

#include "platform/os/Process.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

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
  Dl_info Info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleFileName), &Info) == 0 || !Info.dli_fname || !*Info.dli_fname)
    return std::string();
  char Resolved[PATH_MAX];
  if (realpath(Info.dli_fname, Resolved)) return Resolved;
  // The main program may be reported by a bare name; the kernel knows its path.
  ssize_t N = readlink("/proc/self/exe", Resolved, sizeof(Resolved) - 1);
  if (N <= 0) return std::string();
  Resolved[N] = '\0';
  return Resolved;
}
