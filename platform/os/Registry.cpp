/*
 * Looks up installer values in the ini files of the configuration folders. OpenKeyReadOnly picks
 * one file and keeps it together with the normalized key, and the value look-ups then ask only
 * that pair. Without an open key they answer false or an empty string.
 */
#include "platform/os/Registry.h"

#include "platform/os/FileSystem.h"
#include "platform/os/IniFile.h"

#include <cstdlib>
#include <vector>

namespace {

// Folders in order of precedence, the user's before the system's. Relative and empty entries are
// skipped, so the current folder never decides where values come from.
std::vector<std::string> ConfigFolders() {
  std::vector<std::string> Folders;
  if (const char* Home = std::getenv("XDG_CONFIG_HOME"); Home && *Home == '/') Folders.push_back(Home);
  else if (const char* H = std::getenv("HOME"); H && *H == '/') Folders.push_back(std::string(H) + "/.config");
  std::string Dirs = "/etc/xdg";
  if (const char* D = std::getenv("XDG_CONFIG_DIRS"); D && *D) Dirs = D;
  std::size_t Start = 0;
  while (Start <= Dirs.size()) {
    std::size_t End = Dirs.find(':', Start);
    if (End == std::string::npos) End = Dirs.size();
    std::string Dir = Dirs.substr(Start, End - Start);
    if (!Dir.empty() && Dir[0] == '/') Folders.push_back(Dir);
    Start = End + 1;
  }
  return Folders;
}

// Gives a key path the form of the section names: "\Software\Brisklow\" becomes
// "Software/Brisklow".
std::string NormalizeKey(std::string Key) {
  for (char& C : Key)
    if (C == '\\') C = '/';
  while (!Key.empty() && Key.back() == '/') Key.pop_back();
  while (!Key.empty() && Key.front() == '/') Key.erase(0, 1);
  return Key;
}

}  // namespace

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
  // Closed first, so a failed open leaves no earlier key answering.
  CloseKey();
  std::string Normal = NormalizeKey(Key);
  for (const std::string& Folder : ConfigFolders()) {
    std::string Path = IncludeTrailingPathDelimiter(Folder) + "Brisklow/Registry.ini";
    if (!FileExists(Path)) continue;
    auto File = std::make_unique<TIniFile>(Path);
    // The first file with the section wins whole; values missing there are not sought in later
    // folders.
    if (File->SectionExists(Normal)) {
      FFile = std::move(File);
      FKey = Normal;
      return true;
    }
  }
  return false;
}

void TRegistry::CloseKey() {
  FFile.reset();
  FKey.clear();
}

bool TRegistry::ValueExists(const std::string& Name) const { return FFile && FFile->ValueExists(FKey, Name); }

std::string TRegistry::ReadString(const std::string& Name) const {
  return FFile ? FFile->ReadString(FKey, Name, std::string()) : std::string();
}
