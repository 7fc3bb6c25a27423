#include "platform/os/UserFolders.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/os/FileContent.h"

namespace {

constexpr std::size_t MaxUserDirsFileSize = 1 << 20;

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

// $XDG_CONFIG_HOME/user-dirs.dirs; a configuration folder that is unset or relative counts as
// ~/.config. Empty when even the home is unknown.
std::string UserDirsFile(const std::string& Home) {
  const char* Config = std::getenv("XDG_CONFIG_HOME");
  if (Config && Config[0] == '/') return WithoutTrailingDelimiters(Config) + "/user-dirs.dirs";
  if (Home.empty()) return std::string();
  return Home + "/.config/user-dirs.dirs";
}

// The folder of one XDG_DOCUMENTS_DIR="..." line, by the file's rules: the value in double quotes,
// a backslash taking the next character as it stands, either "$HOME" followed by the rest of the
// path or an absolute path. Empty for any other line.
std::string DocumentsFolderOfLine(const std::string& Line, const std::string& Home) {
  static const std::string Key = "XDG_DOCUMENTS_DIR";
  std::size_t At = Line.find_first_not_of(" \t");
  if (At == std::string::npos || Line.compare(At, Key.size(), Key) != 0) return std::string();
  At = Line.find_first_not_of(" \t", At + Key.size());
  if (At == std::string::npos || Line[At] != '=') return std::string();
  At = Line.find_first_not_of(" \t", At + 1);
  if (At == std::string::npos || Line[At] != '"') return std::string();
  std::string Value;
  bool Closed = false;
  for (std::size_t I = At + 1; I < Line.size(); ++I) {
    if (Line[I] == '"') {
      Closed = true;
      break;
    }
    if (Line[I] == '\\' && I + 1 < Line.size()) ++I;
    Value += Line[I];
  }
  if (!Closed) return std::string();
  static const std::string HomeVariable = "$HOME";
  if (Value.compare(0, HomeVariable.size(), HomeVariable) == 0 &&
      (Value.size() == HomeVariable.size() || Value[HomeVariable.size()] == '/')) {
    if (Home.empty()) return std::string();
    return Home + Value.substr(HomeVariable.size());
  }
  return Value.empty() || Value[0] != '/' ? std::string() : Value;
}

// The documents folder the user configured (the last valid line counts, as when the shell reads
// the file), else $HOME/Documents. The home folder itself is what the file names for a folder the
// user switched off: that is no documents folder.
std::string ReadDocumentsFolder(const std::string& Home, const std::string& File) {
  std::string Configured;
  if (!File.empty()) {
    // Read as the other small files are: a FIFO or device by that name must not hold the host up.
    std::string Content;
    try {
      TFileReader Reader(File, MaxUserDirsFileSize);
      const std::vector<std::uint8_t> Bytes = Reader.ReadRest();
      Content.assign(Bytes.begin(), Bytes.end());
    } catch (const EFOpenError&) {
      // No configuration to read: the default below.
    }
    std::istringstream In(Content);
    std::string Line;
    while (std::getline(In, Line))
      if (std::string Folder = DocumentsFolderOfLine(Line, Home); !Folder.empty()) Configured = Folder;
  }
  Configured = WithoutTrailingDelimiters(Configured);
  if (!Configured.empty() && Configured != Home) return Configured;
  if (Home.empty()) return std::string();
  return Home + "/Documents";
}

}  // namespace

std::string DocumentsFolder() {
  const std::string Home = WithoutTrailingDelimiters(HomeFolder());
  const std::string File = UserDirsFile(Home);
  // Read once per process, as long as the environment names the same home and configuration: a
  // host never changes them, while a test that points HOME elsewhere gets the new home's answer.
  static std::mutex Guard;
  static bool Known = false;
  static std::string KnownHome, KnownFile, Folder;
  std::lock_guard<std::mutex> Lock(Guard);
  if (!Known || Home != KnownHome || File != KnownFile) {
    Folder = ReadDocumentsFolder(Home, File);
    KnownHome = Home;
    KnownFile = File;
    Known = true;
  }
  return Folder;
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
