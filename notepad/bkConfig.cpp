#include "notepad/bkConfig.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "notepad/bkPrimaryMonitor.h"

namespace {

// The system's MulDiv: n × numerator ÷ denominator, rounded half away from zero.
int MulDiv(int n, int numerator, int denominator) {
  const int64_t p = int64_t(n) * numerator;
  const int64_t q = denominator;
  return int((p >= 0 ? p + q / 2 : p - q / 2) / q);
}

// What an editor of the host can carry in its 16-bit rectangle.
constexpr int kMaxHostSize = std::numeric_limits<int16_t>::max();

int HostSize(int size, int workArea) {
  return std::clamp(LimitToWorkArea(size, workArea), 1, kMaxHostSize);
}

}  // namespace

std::optional<int32_t> ParseIniInteger(std::string_view text) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    value = value * base + digit;
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (base == 10) {
    // Decimal text must fit a signed 32-bit integer.
    if (value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return std::nullopt;
    return int32_t(negative ? -int64_t(value) : int64_t(value));
  }
  // Hexadecimal text names the 32 bits themselves, as colour values are written.
  const int32_t bits = int32_t(uint32_t(value));
  return negative ? int32_t(0u - uint32_t(bits)) : bits;
}

int LimitToWorkArea(int size, int workArea) {
  if (workArea > 0 && size > 0.9 * workArea) return int(0.9 * workArea);
  return size;
}

int SaneFontSize(int points) { return std::clamp(points, 6, 144); }

TConfig::TConfig(TVSTPluginBase* aVSTPlugin) : VSTPlugin(aVSTPlugin) {
  const int ppi = PrimaryMonitor().PixelsPerInch;
  FWindowHeight = MulDiv(400, ppi, 96);
  FWindowWidth = MulDiv(600, ppi, 96);
}

int TConfig::HostWindowWidth() const {
  return HostSize(FWindowWidth, PrimaryMonitor().WorkAreaWidth);
}

int TConfig::HostWindowHeight() const {
  return HostSize(FWindowHeight, PrimaryMonitor().WorkAreaHeight);
}
