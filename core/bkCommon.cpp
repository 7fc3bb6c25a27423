#include "core/bkCommon.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/os/Utf8.h"

namespace {

// Truncation toward zero into 32 bits without undefined behaviour for NaN or huge values.
int TruncToInt(double Y) {
  if (std::isnan(Y)) return 0;
  if (Y >= 2147483647.0) return INT_MAX;
  if (Y <= -2147483648.0) return INT_MIN;
  return static_cast<int>(Y);
}

// The 15 significant digits of a finite, nonzero Magnitude and the decimal exponent of the first:
// 0.625 gives "625000000000000" and -1. Both number texts read a value at this precision.
void SignificantDigits(double Magnitude, std::string& Digits, int& Exponent) {
  char Buf[64];
  std::snprintf(Buf, sizeof(Buf), "%.14e", Magnitude);  // d.dddddddddddddde±x
  Digits.assign(1, Buf[0]);
  Digits.append(Buf + 2, 14);
  Exponent = std::atoi(Buf + 17);
}

}  // namespace

int RoundToInt(double X) {
  // Rounding the sum in double precision is intended: it is what makes 0.49999999999999994 give 1.
  double Y = X < 0 ? X - 0.5 : X + 0.5;
  return TruncToInt(Y);
}

int RoundSingleToInt(float Value) { return RoundToInt(Value); }
int RoundDoubleToInt(double Value) { return RoundToInt(Value); }
bool RoundSingleToBool(float Value) { return RoundToInt(Value) != 0; }

double FloorToStep(double X, double Step) { return TruncToInt(std::floor(X / Step)) * Step; }
double CeilToStep(double X, double Step) { return TruncToInt(std::ceil(X / Step)) * Step; }

int NegAbs(int X) { return X > 0 ? -X : X; }

void ClampInt(int& Value, int Min, int Max) {
  if (Value < Min) Value = Min;
  else if (Value > Max) Value = Max;
}
void ClampIntMin(int& Value, int Min) {
  if (Value < Min) Value = Min;
}
void ClampIntMax(int& Value, int Max) {
  if (Value > Max) Value = Max;
}
void ClampShortInt(std::int8_t& Value, int Min, int Max) {
  int V = Value;
  if (V < Min) Value = static_cast<std::int8_t>(Min);
  else if (V > Max) Value = static_cast<std::int8_t>(Max);
}
void ClampSingle(float& Value, float Min, float Max) {
  double V = Value;
  if (V < static_cast<double>(Min)) Value = Min;
  else if (V > static_cast<double>(Max)) Value = Max;
}
void ClampSingleMin(float& Value, int Min) {
  if (static_cast<double>(Value) < static_cast<double>(Min)) Value = static_cast<float>(Min);
}
void ClampDouble(double& Value, double Min, double Max) {
  if (Value < Min) Value = Min;
  else if (Value > Max) Value = Max;
}

bool InIntArray(int Value, std::span<const int> Values) {
  return std::find(Values.begin(), Values.end(), Value) != Values.end();
}
bool InIntArray(int Value, std::initializer_list<int> Values) {
  return InIntArray(Value, std::span<const int>(Values.begin(), Values.size()));
}

std::string IntToStrSigned(int Value, bool PlusSign) {
  if (Value == 0) return "0";
  long long V = Value;
  if (V < 0) return std::string(MinusSign) + std::to_string(-V);
  return (PlusSign ? "+" : "") + std::to_string(V);
}

const std::string& DecimalSeparator() {
  static const std::string Separator = [] {
    std::string S = ".";
    if (locale_t L = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
      const char* R = nl_langinfo_l(RADIXCHAR, L);
      if (R && *R) S = R;
      freelocale(L);
    }
    return S;
  }();
  return Separator;
}

std::string FloatToStr(double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  if (Value == 0) return "0";
  std::string Digits;
  int Exponent = 0;
  SignificantDigits(std::fabs(Value), Digits, Exponent);
  while (Digits.size() > 1 && Digits.back() == '0') Digits.pop_back();
  std::string Result = Value < 0 ? "-" : "";
  const std::string& Sep = DecimalSeparator();
  int IntDigits = Exponent + 1;
  if (IntDigits > 15 || Exponent < -4) {
    Result += Digits[0];
    if (Digits.size() > 1) Result += Sep + Digits.substr(1);
    Result += "E" + std::to_string(Exponent);
  } else if (IntDigits <= 0) {
    Result += "0" + Sep + std::string(static_cast<std::size_t>(-IntDigits), '0') + Digits;
  } else if (static_cast<std::size_t>(IntDigits) >= Digits.size()) {
    Result += Digits + std::string(static_cast<std::size_t>(IntDigits) - Digits.size(), '0');
  } else {
    Result += Digits.substr(0, static_cast<std::size_t>(IntDigits)) + Sep + Digits.substr(static_cast<std::size_t>(IntDigits));
  }
  return Result;
}

std::string FormatFixed(double Value, int Decimals) {
  if (!std::isfinite(Value)) Value = 0;
  if (Decimals < 0) Decimals = 0;
  // The digits from the units on (leading zeros for a magnitude below 1), as the value reads.
  std::string Digits;
  int IntDigits = 1;
  if (Value != 0) {
    int Exponent = 0;
    SignificantDigits(std::fabs(Value), Digits, Exponent);
    IntDigits = Exponent + 1;
    if (IntDigits < 1) {
      Digits.insert(0, static_cast<std::size_t>(1 - IntDigits), '0');
      IntDigits = 1;
    }
  }
  const std::size_t Keep = static_cast<std::size_t>(IntDigits + Decimals);
  if (Digits.size() < Keep + 1) Digits.resize(Keep + 1, '0');
  // Half away from zero: the magnitude rounds up from a 5 on.
  const bool Up = Digits[Keep] >= '5';
  Digits.resize(Keep);
  if (Up) {
    std::size_t I = Keep;
    while (I > 0 && Digits[I - 1] == '9') Digits[--I] = '0';
    if (I > 0) {
      ++Digits[I - 1];
    } else {
      Digits.insert(0, 1, '1');
      ++IntDigits;
    }
  }
  std::string Whole = Digits.substr(0, static_cast<std::size_t>(IntDigits));
  Whole.erase(0, std::min(Whole.find_first_not_of('0'), Whole.size() - 1));
  std::string Result = Whole;
  if (Decimals > 0) Result += DecimalSeparator() + Digits.substr(static_cast<std::size_t>(IntDigits));
  // No minus before a value that rounds to zero.
  const bool Zero = Digits.find_first_not_of('0') == std::string::npos;
  return Value < 0 && !Zero ? "-" + Result : Result;
}

std::string SingleToStrSigned(float Value, bool PlusSign) {
  std::string Text = FloatToStr(static_cast<double>(Value));
  return (PlusSign && Value > 0) ? "+" + Text : Text;
}

// ---- Code-point work ----

namespace {

// Byte offset of every code point, plus the end.
std::vector<std::size_t> CodePointOffsets(const std::string& S) {
  std::vector<std::size_t> Offsets;
  std::size_t I = 0;
  while (I < S.size()) {
    Offsets.push_back(I);
    I = Utf8NextOffset(S, I);
  }
  Offsets.push_back(S.size());
  return Offsets;
}

// Copy of Count code points from the 1-based Start on (Start below 1 counts from 1).
std::string CopyChars(const std::string& S, long long Start, long long Count) {
  std::vector<std::size_t> Off = CodePointOffsets(S);
  long long N = static_cast<long long>(Off.size()) - 1;
  if (Start < 1) Start = 1;
  if (Count <= 0 || Start > N) return std::string();
  long long Last = std::min(N, Start - 1 + Count);
  return S.substr(Off[Start - 1], Off[Last] - Off[Start - 1]);
}

// One value for each code point. A broken character stands for its bytes (at most four), the first
// in the top bits: as that one is above 0x7F, the value lies above every code point, and searching
// and comparing never take a broken character for a character, nor for another broken one.
std::u32string Decode(const std::string& S) {
  std::u32string R;
  for (std::size_t I = 0; I < S.size();) {
    const std::size_t Next = Utf8NextOffset(S, I);
    const TUtf8Char C = Utf8DecodeAt(S, I);
    char32_t Value = C.CodePoint;
    if (!C.Valid) {
      Value = 0;
      for (std::size_t K = I; K < Next; ++K) Value = Value << 8 | static_cast<unsigned char>(S[K]);
      Value <<= 8 * (4 - (Next - I));
    }
    R.push_back(Value);
    I = Next;
  }
  return R;
}

char32_t FoldCase(char32_t C) {
  if (C >= 'A' && C <= 'Z') return C + 32;
  if (C >= 0xC0 && C <= 0xDE && C != 0xD7) return C + 32;
  if (C >= 0x391 && C <= 0x3A9 && C != 0x3A2) return C + 32;
  if (C >= 0x410 && C <= 0x42F) return C + 32;
  if (C >= 0x400 && C <= 0x40F) return C + 80;
  return C;
}

}  // namespace

int CharCount(const std::string& S) { return Utf8Length(S); }

std::string RepeatString(int Count, const std::string& S) {
  std::string R;
  for (int I = 0; I < Count; ++I) R += S;
  return R;
}

std::string PadLeftWith(const std::string& S, const std::string& Pad, int Width) {
  return RepeatString(Width - CharCount(S), Pad) + S;
}

std::string LeftChars(const std::string& S, int Count) { return CopyChars(S, 1, Count); }

std::string RightChars(const std::string& S, int Count) {
  if (Count <= 0) return std::string();
  long long N = CharCount(S);
  return CopyChars(S, N - Count + 1, Count);
}

std::string ReplaceRange(const std::string& S, int Index, int Count, const std::string& NewText) {
  return CopyChars(S, 1, static_cast<long long>(Index) - 1) + NewText +
         CopyChars(S, static_cast<long long>(Index) + Count, INT_MAX);
}

std::string ReplaceAll(const std::string& S, const std::string& OldPattern, const std::string& NewPattern, bool IgnoreCase) {
  if (OldPattern.empty()) return S;
  // Searching runs on code points, folded when asked; the bytes of S are copied as they are.
  std::u32string Hay = Decode(S), Needle = Decode(OldPattern);
  if (IgnoreCase) {
    for (char32_t& C : Hay) C = FoldCase(C);
    for (char32_t& C : Needle) C = FoldCase(C);
  }
  std::vector<std::size_t> Off = CodePointOffsets(S);
  std::string R;
  std::size_t From = 0;
  for (;;) {
    std::size_t P = Hay.find(Needle, From);
    if (P == std::u32string::npos) break;
    R.append(S, Off[From], Off[P] - Off[From]);
    R += NewPattern;
    From = P + Needle.size();
  }
  R.append(S, Off[From], std::string::npos);
  return R;
}

bool SameText(const std::string& A, const std::string& B) {
  std::u32string FA = Decode(A), FB = Decode(B);
  if (FA.size() != FB.size()) return false;
  for (std::size_t I = 0; I < FA.size(); ++I)
    if (FoldCase(FA[I]) != FoldCase(FB[I])) return false;
  return true;
}
