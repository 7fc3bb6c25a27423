/*
 * Wraps the POSIX calls for files and folders and adds wildcard matching on top. The path helpers
 * work on text alone, while the existence tests ask the file system and answer false for an empty
 * path. FindFileNames and FileLastWriteTime both walk a folder and filter its entries through
 * MatchesMask, which compares with a single back-tracking point instead of recursion.
 */
#include "platform/os/FileSystem.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "platform/os/AsciiText.h"
#include "platform/os/Utf8.h"

std::string IncludeTrailingPathDelimiter(const std::string& Path) {
  if (Path.empty() || Path.back() == PathDelim) return Path;
  return Path + PathDelim;
}

std::string ExtractFilePath(const std::string& FileName) {
  std::size_t P = FileName.rfind(PathDelim);
  return P == std::string::npos ? std::string() : FileName.substr(0, P + 1);
}

std::string ExtractFileName(const std::string& FileName) {
  std::size_t P = FileName.rfind(PathDelim);
  return P == std::string::npos ? FileName : FileName.substr(P + 1);
}

bool FileExists(const std::string& Path) {
  struct stat St;
  return !Path.empty() && stat(Path.c_str(), &St) == 0 && !S_ISDIR(St.st_mode);
}

bool DirectoryExists(const std::string& Path) {
  struct stat St;
  return !Path.empty() && stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

bool EntryExists(const std::string& Path) {
  struct stat St;
  return !Path.empty() && lstat(Path.c_str(), &St) == 0;
}

// Tests each prefix of the path in turn: "/a/b" gives an empty one, which is skipped, then "/a"
// and "/a/b".
bool ForceDirectories(const std::string& Path) {
  if (Path.empty()) return false;
  std::string Current;
  std::size_t Start = 0;
  while (Start <= Path.size()) {
    std::size_t End = Path.find(PathDelim, Start);
    if (End == std::string::npos) End = Path.size();
    Current = Path.substr(0, End);
    if (!Current.empty() && !DirectoryExists(Current)) {
      // EEXIST is accepted because another process may have made the folder since the test. If a
      // plain file has that name, the final DirectoryExists answers false.
      if (mkdir(Current.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    Start = End + 1;
  }
  return DirectoryExists(Path);
}

namespace {

bool Match(const std::string& N, std::size_t NI, const std::string& M, std::size_t MI) {
  // Iterative wildcard match with one back-tracking point for the last "*".
  std::size_t StarM = std::string::npos, StarN = 0;
  while (NI < N.size()) {
    // Tested before the literal comparison, so that a "*" in the name itself cannot use up the
    // wildcard.
    if (MI < M.size() && M[MI] == '*') {
      StarM = MI++;
      StarN = NI;
      continue;
    }
    if (MI < M.size() && M[MI] == '?') {
      NI = Utf8NextOffset(N, NI);
      ++MI;
      continue;
    }
    if (MI < M.size() && LowerCaseAscii(M[MI]) == LowerCaseAscii(N[NI])) {
      ++NI;
      ++MI;
      continue;
    }
    if (StarM == std::string::npos) return false;
    // Lets the last "*" take one more character and tries again behind it. With "*.txt" on
    // "a.b.txt" the star grows over "a", "a." and "a.b", after which ".txt" fits to the end.
    MI = StarM + 1;
    StarN = Utf8NextOffset(N, StarN);
    NI = StarN;
  }
  while (MI < M.size() && M[MI] == '*') ++MI;
  return MI == M.size();
}

struct DirCloser {
  void operator()(DIR* D) const { closedir(D); }
};

}  // namespace

bool MatchesMask(const std::string& Name, const std::string& Mask) { return Match(Name, 0, Mask, 0); }

TFindResult FindFileNames(const std::string& Folder, const std::string& Mask, std::vector<std::string>& Names) {
  std::string Dir = Folder.empty() ? std::string(".") : Folder;
  std::unique_ptr<DIR, DirCloser> D(opendir(Dir.c_str()));
  if (!D) return TFindResult::frFolderMissing;
  bool Any = false;
  std::string Prefix = IncludeTrailingPathDelimiter(Dir);
  while (dirent* E = readdir(D.get())) {
    std::string Name = E->d_name;
    // Dot-files are the hidden files here; "." and ".." are among them.
    if (Name[0] == '.' || !MatchesMask(Name, Mask)) continue;
    // Folders go, and so do links that lead nowhere.
    struct stat St;
    if (stat((Prefix + Name).c_str(), &St) != 0 || S_ISDIR(St.st_mode)) continue;
    Names.push_back(Name);
    Any = true;
  }
  return Any ? TFindResult::frNoMoreFiles : TFindResult::frNoMatch;
}

// Without a wildcard the path is looked up directly. With one, the first match in directory order
// counts, and unlike in FindFileNames that may be a folder or a dot-file. Time is left alone when
// the answer is false.
bool FileLastWriteTime(const std::string& FileName, std::time_t& Time) {
  std::string Name = ExtractFileName(FileName);
  struct stat St;
  if (Name.find_first_of("*?") == std::string::npos) {
    if (stat(FileName.c_str(), &St) != 0) return false;
    Time = St.st_mtime;
    return true;
  }
  std::string Folder = ExtractFilePath(FileName);
  std::string Dir = Folder.empty() ? std::string(".") : Folder;
  std::unique_ptr<DIR, DirCloser> D(opendir(Dir.c_str()));
  if (!D) return false;
  while (dirent* E = readdir(D.get())) {
    std::string Entry = E->d_name;
    if (Entry == "." || Entry == ".." || !MatchesMask(Entry, Name)) continue;
    if (stat((IncludeTrailingPathDelimiter(Dir) + Entry).c_str(), &St) != 0) continue;
    Time = St.st_mtime;
    return true;
  }
  return false;
}
