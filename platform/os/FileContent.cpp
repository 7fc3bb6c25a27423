/*
 * Reads small files through a descriptor that is checked once open, and replaces them by way of a
 * temporary file renamed over the target. Reading reports failure by exception, replacing by
 * returning an error number. The name that ReplaceFileContent gives its temporary file is the one
 * TemporaryFileOwner takes apart, so the two must change together. Each replacement first clears
 * leftovers of ended processes from the target's folder.
 */
#include "platform/os/FileContent.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/os/FileSystem.h"

namespace {

std::atomic<unsigned> TempCounter{0};

constexpr const char* TempMarker = ".tmp";

[[noreturn]] void FailOpen(const std::string& FileName, const std::string& Reason) {
  throw EFOpenError("Cannot open file \"" + FileName + "\". " + Reason);
}

// The dot is part of the result: "a.ini" gives ".ini".
std::string ExtensionOf(const std::string& Name) {
  const std::size_t Dot = Name.rfind('.');
  return Dot == std::string::npos ? std::string() : Name.substr(Dot);
}

// At most nine digits, so the number fits a 32-bit process id.
bool AllDigits(const std::string& Text) {
  if (Text.empty() || Text.size() > 9) return false;
  for (char C : Text)
    if (C < '0' || C > '9') return false;
  return true;
}

// The process id of a temporary file's name, or 0 when the name is not one of ours.
pid_t TemporaryFileOwner(const std::string& Name, const std::string& Extension) {
  // For "set.ini.tmp412_7" and ".ini" the stem is "set.ini" and the rest "412_7", which gives
  // process 412.
  const std::size_t Marker = Name.rfind(TempMarker);
  if (Marker == std::string::npos || Marker == 0) return 0;
  const std::string Stem = Name.substr(0, Marker);
  // The stem needs a name before its extension, so ".ini.tmp5" is not taken for ours.
  if (Extension.empty() || ExtensionOf(Stem) != Extension || Stem.size() == Extension.size()) return 0;
  std::string Rest = Name.substr(Marker + std::strlen(TempMarker));
  const std::size_t Underscore = Rest.find('_');
  if (Underscore != std::string::npos) {
    if (!AllDigits(Rest.substr(Underscore + 1))) return 0;
    Rest.resize(Underscore);
  }
  if (!AllDigits(Rest)) return 0;
  return static_cast<pid_t>(std::atol(Rest.c_str()));
}

// Signal 0 only tests for the process. A refusal for lack of rights still proves that it exists;
// ESRCH alone means it is gone.
bool ProcessRuns(pid_t Pid) { return kill(Pid, 0) == 0 || errno != ESRCH; }

}  // namespace

TFileReader::TFileReader(const std::string& FileName, std::size_t MaxSize) : FFileName(FileName) {
  FFd = open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (FFd < 0) {
    const int Err = errno;
    // A dangling link also gives ENOENT, so EntryExists, which does not follow links, tells it
    // from a missing file.
    if (Err == ENOENT && !EntryExists(FileName)) throw EFileMissing("Cannot open file \"" + FileName + "\". " + std::strerror(Err));
    FailOpen(FileName, std::strerror(Err));
  }
  struct stat St;
  std::string Problem;
  if (fstat(FFd, &St) != 0) Problem = std::strerror(errno);
  else if (S_ISDIR(St.st_mode)) Problem = std::strerror(EISDIR);
  else if (!S_ISREG(St.st_mode)) Problem = "Not a regular file";
  else if (static_cast<std::uintmax_t>(St.st_size) > MaxSize) Problem = std::strerror(EFBIG);
  if (!Problem.empty()) {
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    close(FFd);
    FFd = -1;
    FailOpen(FileName, Problem);
  }
  FSize = static_cast<std::size_t>(St.st_size);
  // A plain file now: its reads may wait for the disk as reads do.
  fcntl(FFd, F_SETFL, fcntl(FFd, F_GETFL) & ~O_NONBLOCK);
}

TFileReader::~TFileReader() {
  if (FFd >= 0) close(FFd);
}

// A read may bring fewer bytes than asked for, so it is repeated until Count is reached. FRead
// moves on only after full success.
void TFileReader::ReadBuffer(void* Buffer, std::size_t Count) {
  auto* Out = static_cast<std::uint8_t*>(Buffer);
  std::size_t Done = 0;
  while (Done < Count) {
    const ssize_t N = read(FFd, Out + Done, Count - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) throw EFOpenError("Cannot read file \"" + FFileName + "\". " + std::strerror(errno));
    if (N == 0) throw EFOpenError("Cannot read file \"" + FFileName + "\". It ended early.");
    Done += static_cast<std::size_t>(N);
  }
  FRead += Count;
}

std::vector<std::uint8_t> TFileReader::ReadRest() {
  // ReadBuffer may have gone past FSize if the file grew; the test keeps the subtraction from
  // wrapping round.
  std::vector<std::uint8_t> Data(FSize > FRead ? FSize - FRead : 0);
  ReadBuffer(Data.data(), Data.size());
  return Data;
}

void RemoveStaleTemporaryFiles(const std::string& FileName) {
  const std::string Folder = ExtractFilePath(FileName);
  const std::string Extension = ExtensionOf(ExtractFileName(FileName));
  DIR* D = opendir(Folder.empty() ? "." : Folder.c_str());
  if (!D) return;
  const pid_t Self = getpid();
  while (dirent* E = readdir(D)) {
    const std::string Name = E->d_name;
    const pid_t Owner = TemporaryFileOwner(Name, Extension);
    // Files of this process are left alone, since another thread may be writing one right now.
    if (Owner <= 0 || Owner == Self || ProcessRuns(Owner)) continue;
    const std::string Path = Folder + Name;
    struct stat St;
    // Only plain files: a folder or link of that form is none of ours.
    if (lstat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode)) unlink(Path.c_str());
  }
  closedir(D);
}

int ReplaceFileContent(const std::string& FileName, const void* Data, std::size_t Size) {
  std::string Target = FileName;
  char Resolved[PATH_MAX];
  struct stat Old;
  const bool Exists = stat(FileName.c_str(), &Old) == 0;
  // Renaming over a link would replace the link itself, so the path is resolved first.
  if (Exists && realpath(FileName.c_str(), Resolved)) Target = Resolved;
  RemoveStaleTemporaryFiles(Target);
  // The same folder keeps the rename within one file system; process id and counter keep
  // concurrent writers apart.
  const std::string Temp = Target + TempMarker + std::to_string(getpid()) + "_" + std::to_string(TempCounter.fetch_add(1));
  const int Fd = open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (Fd < 0) return errno;
  // The new file takes over the old one's permission bits, which the umask would otherwise have
  // cut.
  if (Exists) fchmod(Fd, Old.st_mode & 07777);
  const auto* Bytes = static_cast<const std::uint8_t*>(Data);
  std::size_t Done = 0;
  int Err = 0;
  while (Done < Size && Err == 0) {
    const ssize_t N = write(Fd, Bytes + Done, Size - Done);
    if (N < 0 && errno == EINTR) continue;
    // A write of no bytes counts as an error, or the loop would never end.
    if (N <= 0) Err = N < 0 ? errno : EIO;
    else Done += static_cast<std::size_t>(N);
  }
  // On the disk before the rename: after a power cut the name holds the old file or the new one.
  if (Err == 0 && fsync(Fd) != 0) Err = errno;
  if (close(Fd) != 0 && Err == 0) Err = errno;
  if (Err == 0 && rename(Temp.c_str(), Target.c_str()) != 0) Err = errno;
  if (Err != 0) unlink(Temp.c_str());
  return Err;
}
