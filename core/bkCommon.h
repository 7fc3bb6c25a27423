#pragma once
// The framework's common helpers: rounding, clamping, testing, signed number texts, small string
// operations (counted in code points), the data folder, file tests and listing, file dates, file
// names for presets, zlib compression of a memory stream and opening documents in the desktop's viewer.

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/os/MemoryStream.h"

// Days since 1899-12-30 00:00 local time, the fraction being the time of day.
using TDateTime = double;

// ---- Rounding and stepping ----

// Half away from zero: 2.5 gives 3, -2.5 gives -3, 0.49999999999999994 gives 1 (the sum rounds up).
// NaN gives 0; values beyond the 32-bit range (infinities included) give the nearest bound.
int RoundToInt(double X);
int RoundSingleToInt(float Value);
int RoundDoubleToInt(double Value);
bool RoundSingleToBool(float Value);
// floor(X / Step) * Step and ceil(X / Step) * Step, the step count held in 32 bits.
double FloorToStep(double X, double Step);
double CeilToStep(double X, double Step);
// Minus the absolute value; the smallest integer is its own answer.
int NegAbs(int X);

// ---- Clamping in place: the lower bound is tested first, the upper only when not below it ----

void ClampInt(int& Value, int Min, int Max);
void ClampIntMin(int& Value, int Min);
void ClampIntMax(int& Value, int Max);
void ClampShortInt(std::int8_t& Value, int Min, int Max);
// Compared in double precision; a NaN stays NaN.
void ClampSingle(float& Value, float Min, float Max);
void ClampSingleMin(float& Value, int Min);
void ClampDouble(double& Value, double Min, double Max);

// ---- Testing ----

bool InIntArray(int Value, std::span<const int> Values);
bool InIntArray(int Value, std::initializer_list<int> Values);

// Forms mark a position not known yet with both coordinates at the smallest integer. Any point type
// with X and Y members will do, so the core needs no window types.
constexpr int UnsetPointCoordinate = INT_MIN;
template <class TPointLike>
void InvalidatePoint(TPointLike& P) {
  P.X = UnsetPointCoordinate;
  P.Y = UnsetPointCoordinate;
}
template <class TPointLike>
bool IsPointInvalid(const TPointLike& P) {
  return P.X == UnsetPointCoordinate && P.Y == UnsetPointCoordinate;
}

// ---- Texts ----

// The minus sign of the signed number texts (U+2212), not the ASCII hyphen.
inline constexpr const char* MinusSign = "\xE2\x88\x92";

// "0" for zero; else the digits, after "+" (PlusSign, positive) or MinusSign (negative).
std::string IntToStrSigned(int Value, bool PlusSign);
// The general float text of Value widened to double, "+" in front when PlusSign and Value > 0.
std::string SingleToStrSigned(float Value, bool PlusSign);
// General float text: up to 15 significant digits, no trailing zeros, the user's decimal separator,
// ASCII hyphen-minus; exponent form ("1.5E20", "1E-5") outside 1E-4 .. 15 integer digits.
std::string FloatToStr(double Value);
// The fixed-point text of a format such as "0.00": Decimals digits after the user's decimal
// separator, at least one before it, an ASCII hyphen-minus, no digit grouping. Rounded half away
// from zero on the value as it reads at 15 significant digits, the precision of FloatToStr: 0.625
// gives 0.63 and the double 2.675 (2.67499999999999982236431605997495353221893310546875) gives
// 2.68, while a float 2.675 (2.6749999523162841796875) reads 2.67499995231628 and gives 2.67.
// A value that is no number shows as 0.
std::string FormatFixed(double Value, int Decimals);
// The decimal separator of the user's locale (from the environment, not the host's setlocale).
const std::string& DecimalSeparator();

// Positions and lengths below count code points, 1-based; a code point is never cut.
int CharCount(const std::string& S);
std::string RepeatString(int Count, const std::string& S);
std::string PadLeftWith(const std::string& S, const std::string& Pad, int Width);
std::string LeftChars(const std::string& S, int Count);
std::string RightChars(const std::string& S, int Count);
std::string ReplaceRange(const std::string& S, int Index, int Count, const std::string& NewText);
// Left to right, without overlap; inserted text is never searched again. An empty OldPattern
// changes nothing. IgnoreCase folds ASCII, Latin-1, Greek and Cyrillic letters.
std::string ReplaceAll(const std::string& S, const std::string& OldPattern, const std::string& NewPattern, bool IgnoreCase);
// Equal without regard to letter case, folded as ReplaceAll folds it.
bool SameText(const std::string& A, const std::string& B);

// ---- Data folder, files and compression ----

// The folder of the file this code was loaded from (the plug-in library), with a trailing "/".
std::string GetModuleFolder();
// Data folder of a product: <documents or the redirect target>/Brisklow/<ProductName>/.
// "Brisklow_Data.lnk" beside the library, else in the documents folder, redirects it; a link that
// exists but leads nowhere falls back to the documents folder without looking at the second one.
std::string GetDocFolder(const std::string& ProductName);
// The same with the two folders given (GetDocFolder passes the library's and the user's).
std::string GetDocFolderIn(const std::string& ModuleFolder, const std::string& DocumentsFolder,
                           const std::string& ProductName);

bool IsExistingFile(const std::string& Path);
bool IsExistingFolder(const std::string& Path);

// Attribute filter of FindFiles; Linux has no attributes beyond the folder bit, which FindFiles
// always skips, so every value lists the same files.
constexpr int faAnyFile = 0x1FF;
// FileMask: a folder followed by masks separated by ";". Appends the matching file names to List
// (not cleared), sorting List after each mask; the answer is that of the last mask (False when it
// matched nothing or the folder is missing, False without masks).
bool FindFiles(const std::string& FileMask, int Attr, std::vector<std::string>& List);
// Last-write time (local) of the first entry matching FileName; 0 when nothing matches.
TDateTime GetFileDate(const std::string& FileName);
std::string FileDateStr(const std::string& FileName);  // the user's short date form
std::string FileYearStr(const std::string& FileName);  // four-digit year
std::string ModuleDateStr();
std::string ModuleYearStr();
std::string ExtractFileNameNoExt(const std::string& FileName);
// Each of \ / : * ? " < > | becomes "_".
std::string SafeFileName(const std::string& Name);
// Replace the whole content by its zlib form (position at the end) or its inflated form
// (position 0). False on failure: the content stays as it was (position 0 after a failed inflate).
bool CompressStream(TMemoryStream& Stream);
bool DecompressStream(TMemoryStream& Stream);

constexpr int SW_SHOWNORMAL = 1;
// Opens a document, folder or web address in the desktop's default application (xdg-open, started
// with an argument vector, never through a shell). Answers a code above 32 when the opener started,
// 32 or less when it could not (2: nothing to open; 31: no opener, or parameters or a working folder,
// which the opener does not take). ShowCmd has no meaning here.
int ShellOpen(const std::string& FileName, const std::string& Parameters, const std::string& Directory, int ShowCmd);
// ShellOpen's answer says the opener started.
constexpr bool ShellOpenStarted(int Code) { return Code > 32; }
// Shows the folder in the desktop's file manager.
bool ExploreFolder(const std::string& Folder);
