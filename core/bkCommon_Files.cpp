// The file side of the common helpers: data folder, file tests and listing, dates, compression, opening.

#include "core/bkCommon.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/os/AsciiText.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Process.h"
#include "platform/os/ShellLink.h"
#include "platform/os/UserFolders.h"
#include "platform/os/Zlib.h"

namespace {

constexpr const char* DataLinkName = "Brisklow_Data.lnk";
constexpr const char* MakerFolder = "Brisklow/";

// 1970-01-01 as a date-time.
constexpr double UnixEpochDays = 25569.0;

// The broken-down civil date and time of a date-time (proleptic Gregorian calendar).
std::tm DateTimeToTm(TDateTime Value) {
  // Floor instead of truncation keeps the time of day positive for dates before day 0: -0.25
  // splits into day -1 and 64800 seconds, which is 18:00.
  double Days = std::floor(Value);
  long long Seconds = static_cast<long long>(std::llround((Value - Days) * 86400.0));
  long long Z = static_cast<long long>(Days) - static_cast<long long>(UnixEpochDays) + 719468;
  // Rounding can reach a full day: 0.999999 gives 86399.91, rounded to 86400, which would come out
  // as hour 24 without this carry.
  if (Seconds >= 86400) {
    Seconds -= 86400;
    ++Z;
  }
  // Division truncates toward zero, so a negative Z is shifted first to get a floor: Z = -1 gives
  // era -1 and Doe 146096, not a negative remainder.
  long long Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  long long Doe = Z - Era * 146097;
  // Years run from 1 March here, which puts the leap day last. For 25569, Z is 719468, era 4 and
  // Doe 135080; the leap-day corrections give 134991 / 365 = 369, then Doy 306 and Mp 10, which is
  // 1 January.
  long long Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
  long long Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
  long long Mp = (5 * Doy + 2) / 153;
  long long Day = Doy - (153 * Mp + 2) / 5 + 1;
  long long Month = Mp < 10 ? Mp + 3 : Mp - 9;
  // January and February belong to the next civil year: 369 + 1600 + 1 = 1970 in the same example.
  long long Year = Yoe + Era * 400 + (Month <= 2 ? 1 : 0);
  std::tm T{};
  T.tm_year = static_cast<int>(Year - 1900);
  T.tm_mon = static_cast<int>(Month - 1);
  T.tm_mday = static_cast<int>(Day);
  T.tm_hour = static_cast<int>(Seconds / 3600);
  T.tm_min = static_cast<int>(Seconds / 60 % 60);
  T.tm_sec = static_cast<int>(Seconds % 60);
  long long DaysFromSunday = (static_cast<long long>(Days) + 6) % 7;  // 1899-12-30 was a Saturday
  T.tm_wday = static_cast<int>(DaysFromSunday < 0 ? DaysFromSunday + 7 : DaysFromSunday);
  return T;
}

}  // namespace

std::string GetModuleFolder() { return ExtractFilePath(ModuleFileName()); }

// A link's target replaces the documents folder as root. The link in the documents folder counts
// only when the one beside the module is missing or ModuleFolder is empty. Target /data and
// product P give /data/Brisklow/P/, which is composed here but not created.
std::string GetDocFolderIn(const std::string& ModuleFolder, const std::string& DocumentsFolder,
                           const std::string& ProductName) {
  std::string Result;
  std::string Target;
  TLinkState State = TLinkState::lsMissing;
  if (!ModuleFolder.empty()) State = ResolveShellLink(IncludeTrailingPathDelimiter(ModuleFolder) + DataLinkName, Target);
  // A link beside the library that leads nowhere ends the search: the documents folder is used as it is.
  if (State == TLinkState::lsMissing && !DocumentsFolder.empty())
    State = ResolveShellLink(IncludeTrailingPathDelimiter(DocumentsFolder) + DataLinkName, Target);
  if (State == TLinkState::lsResolved) Result = IncludeTrailingPathDelimiter(Target) + MakerFolder;
  else Result = IncludeTrailingPathDelimiter(DocumentsFolder) + MakerFolder;
  return IncludeTrailingPathDelimiter(Result + ProductName);
}

std::string GetDocFolder(const std::string& ProductName) {
  return GetDocFolderIn(GetModuleFolder(), DocumentsFolder(), ProductName);
}

bool IsExistingFile(const std::string& Path) { return FileExists(Path); }

bool IsExistingFolder(const std::string& Path) { return DirectoryExists(IncludeTrailingPathDelimiter(Path)); }

bool FindFiles(const std::string& FileMask, int /*Attr*/, std::vector<std::string>& List) {
  std::string Folder = ExtractFilePath(FileMask);
  std::string MaskText = FileMask.substr(Folder.size());
  bool Result = false;
  std::size_t Start = 0;
  while (Start <= MaskText.size() && !MaskText.empty()) {
    std::size_t End = MaskText.find(';', Start);
    if (End == std::string::npos) End = MaskText.size();
    std::string Mask = TrimSpacesAndTabs(MaskText.substr(Start, End - Start));
    Result = !Mask.empty() && FindFileNames(Folder, Mask, List) == TFindResult::frNoMoreFiles;
    // The string list's own sort: without regard to case.
    std::stable_sort(List.begin(), List.end(), [](const std::string& A, const std::string& B) {
      std::string FA = LowerCaseAscii(A), FB = LowerCaseAscii(B);
      return FA != FB ? FA < FB : A < B;
    });
    Start = End + 1;
  }
  return Result;
}

TDateTime GetFileDate(const std::string& FileName) {
  std::time_t Time;
  if (!FileLastWriteTime(FileName, Time)) return 0;
  std::tm Local{};
  if (!localtime_r(&Time, &Local)) return 0;
  // The offset in force at that moment, summer time included, turns UTC into local wall time: Time
  // 86400 at one hour east gives 1 + 1/24 + 25569, 1970-01-02 01:00.
  return (static_cast<double>(Time) + static_cast<double>(Local.tm_gmtoff)) / 86400.0 + UnixEpochDays;
}

std::string FileDateStr(const std::string& FileName) {
  std::tm T = DateTimeToTm(GetFileDate(FileName));
  char Buf[128] = {};
  // The user's short date form (from the environment, not the host's setlocale), always with the
  // four-digit year: the C locale's two-digit one would be ambiguous.
  std::string Format = "%Y-%m-%d";
  // A separate locale object leaves the process-wide locale untouched. Format holds a copy of the
  // pattern, so it does not depend on the locale's own text; if no locale can be made, the ISO
  // form stays.
  if (locale_t L = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
    if (const char* DateFormat = nl_langinfo_l(D_FMT, L); DateFormat && *DateFormat)
      Format = ReplaceAll(DateFormat, "%y", "%Y", false);
    strftime_l(Buf, sizeof(Buf), Format.c_str(), &T, L);
    freelocale(L);
  } else {
    std::strftime(Buf, sizeof(Buf), Format.c_str(), &T);
  }
  return Buf;
}

// An unreadable file date arrives as 0, which is 1899-12-30, so the year returned is then 1899.
std::string FileYearStr(const std::string& FileName) {
  std::tm T = DateTimeToTm(GetFileDate(FileName));
  char Buf[16];
  std::snprintf(Buf, sizeof(Buf), "%04d", T.tm_year + 1900);
  return Buf;
}

std::string ModuleDateStr() { return FileDateStr(ModuleFileName()); }
std::string ModuleYearStr() { return FileYearStr(ModuleFileName()); }

// Only the last extension goes: a.tar.gz becomes a.tar, and .profile becomes empty. Dots in folder
// names do not count, as the path is removed first.
std::string ExtractFileNameNoExt(const std::string& FileName) {
  std::string Name = ExtractFileName(FileName);
  std::size_t Dot = Name.rfind('.');
  return Dot == std::string::npos ? Name : Name.substr(0, Dot);
}

std::string SafeFileName(const std::string& Name) {
  std::string R = Name;
  for (const char* C : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"}) R = ReplaceAll(R, C, "_", false);
  return R;
}

// The whole buffer is packed, wherever the position stands. The result goes to a separate vector
// because Stream is the input, and a failure leaves Stream's content as it was.
bool CompressStream(TMemoryStream& Stream) {
  std::vector<std::uint8_t> Packed;
  if (!ZlibDeflate(Stream.Memory(), Stream.Size(), Packed)) return false;
  Stream.Clear();
  Stream.Write(Packed.data(), Packed.size());
  return true;
}

bool DecompressStream(TMemoryStream& Stream) {
  Stream.SetPosition(0);
  std::vector<std::uint8_t> Unpacked;
  if (!ZlibInflate(Stream.Memory(), Stream.Size(), Unpacked)) return false;
  Stream.Assign(Unpacked);
  return true;
}

// Results follow ShellExecute, where values above 32 mean success. Parameters or a directory are
// refused rather than silently dropped, because xdg-open takes just a file or URL.
int ShellOpen(const std::string& FileName, const std::string& Parameters, const std::string& Directory, int /*ShowCmd*/) {
  constexpr int ErrorFileNotFound = 2, ErrorNoAssociation = 31, Started = 42;
  if (FileName.empty()) return ErrorFileNotFound;
  if (!Parameters.empty() || !Directory.empty()) return ErrorNoAssociation;
  // A name starting with "-" would read as an option of the opener.
  std::string Target = FileName[0] == '-' ? "./" + FileName : FileName;
  return StartDetached({"xdg-open", Target}) ? Started : ErrorNoAssociation;
}

bool ExploreFolder(const std::string& Folder) { return ShellOpenStarted(ShellOpen(Folder, "", "", SW_SHOWNORMAL)); }
