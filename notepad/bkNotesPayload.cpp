#include "notepad/bkNotesPayload.h"

#include <cstring>

namespace {

constexpr uint8_t kListBegin = 0x01;
constexpr uint8_t kEndOfList = 0x00;
constexpr uint8_t kString8 = 0x06;
constexpr uint8_t kString32 = 0x0C;
constexpr uint8_t kUtf16 = 0x12;
constexpr uint8_t kUtf8 = 0x14;
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Decodes UTF-8, replacing each maximal ill-formed subsequence by U+FFFD, and calls
// emit(code point) for every code point.
template <typename Emit>
void DecodeUtf8(std::string_view s, Emit emit) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t b = p[i];
    if (b < 0x80) {
      emit(char32_t(b));
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      emit(kReplacement);
      ++i;
      continue;
    }
    size_t j = 1;
    for (; j < size_t(len) && i + j < n; ++j) {
      const uint8_t c = p[i + j];
      const uint8_t min = j == 1 ? lo : 0x80;
      const uint8_t max = j == 1 ? hi : 0xBF;
      if (c < min || c > max) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (j == size_t(len)) {
      emit(cp);
      i += j;
    } else {
      emit(kReplacement);
      i += j;  // the valid prefix is one ill-formed subsequence
    }
  }
}

void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}

// One string value in the stream's shortest fitting form.
void AppendStringValue(std::vector<uint8_t>& out, std::string_view text) {
  std::string utf8;
  std::vector<char16_t> utf16;
  utf8.reserve(text.size());
  DecodeUtf8(text, [&](char32_t cp) {
    AppendUtf8(utf8, cp);
    if (cp >= 0x10000) {
      utf16.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
      utf16.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      utf16.push_back(char16_t(cp));
    }
  });
  if (utf8.size() >= 2 * utf16.size()) {
    out.push_back(kUtf16);
    AppendU32(out, uint32_t(utf16.size()));
    for (char16_t u : utf16) {
      out.push_back(uint8_t(u));
      out.push_back(uint8_t(u >> 8));
    }
    return;
  }
  bool ascii = true;
  for (unsigned char c : utf8) ascii = ascii && c < 0x80;
  if (!ascii) {
    out.push_back(kUtf8);
    AppendU32(out, uint32_t(utf8.size()));
  } else if (utf8.size() >= 256) {
    out.push_back(kString32);
    AppendU32(out, uint32_t(utf8.size()));
  } else {
    out.push_back(kString8);
    out.push_back(uint8_t(utf8.size()));
  }
  out.insert(out.end(), utf8.begin(), utf8.end());
}

// A bounded reader: every take is checked against what remains.
class TByteReader {
 public:
  explicit TByteReader(std::span<const uint8_t> bytes) : FBytes(bytes) {}
  bool Take(size_t count, std::span<const uint8_t>& out) {
    if (count > FBytes.size() - FPos) return false;
    out = FBytes.subspan(FPos, count);
    FPos += count;
    return true;
  }
  bool Byte(uint8_t& out) {
    std::span<const uint8_t> b;
    if (!Take(1, b)) return false;
    out = b[0];
    return true;
  }
  bool U32(uint32_t& out) {
    std::span<const uint8_t> b;
    if (!Take(4, b)) return false;
    out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
  }

 private:
  std::span<const uint8_t> FBytes;
  size_t FPos = 0;
};

// The system's single-byte code page (Windows-1252) for 0x80..0x9F; the rest is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string FromSingleByte(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (uint8_t b : bytes) {
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? char32_t(kCp1252High[b - 0x80]) : char32_t(b));
  }
  return out;
}

std::string FromUtf16(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  const size_t units = bytes.size() / 2;
  auto unit = [&](size_t k) { return char16_t(bytes[2 * k] | bytes[2 * k + 1] << 8); };
  for (size_t k = 0; k < units; ++k) {
    const char16_t u = unit(k);
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units && unit(k + 1) >= 0xDC00 &&
        unit(k + 1) <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
      ++k;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);  // a lone surrogate
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::string FromUtf8(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  DecodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
             [&](char32_t cp) { AppendUtf8(out, cp); });
  return out;
}

bool ReadStringValue(TByteReader& r, std::string& out) {
  uint8_t tag;
  if (!r.Byte(tag)) return false;
  uint32_t count = 0;
  uint64_t bytes = 0;
  switch (tag) {
    case kString8: {
      uint8_t len;
      if (!r.Byte(len)) return false;
      bytes = len;
      break;
    }
    case kString32:
    case kUtf8:
      if (!r.U32(count)) return false;
      bytes = count;
      break;
    case kUtf16:
      if (!r.U32(count)) return false;
      bytes = uint64_t(count) * 2;  // no wrap-around on 32-bit counts
      break;
    default:
      return false;
  }
  std::span<const uint8_t> data;
  if (bytes > SIZE_MAX || !r.Take(size_t(bytes), data)) return false;
  out = tag == kUtf16 ? FromUtf16(data) : tag == kUtf8 ? FromUtf8(data) : FromSingleByte(data);
  return true;
}

}  // namespace

std::vector<uint8_t> NotesToChunk(std::string_view notes) {
  std::vector<uint8_t> payload{'T', 'P', 'F', '0', kListBegin};
  AppendStringValue(payload, notes);
  payload.push_back(kEndOfList);
  std::vector<uint8_t> chunk{'m', 'm', 's', 't'};
  chunk.reserve(8 + payload.size());
  AppendU32(chunk, uint32_t(payload.size()));
  chunk.insert(chunk.end(), payload.begin(), payload.end());
  return chunk;
}

std::string NotesFromChunk(std::span<const uint8_t> chunk) {
  // A container header without payload, or nothing at all, holds no notes.
  if (chunk.size() <= 8) return {};
  TByteReader container(chunk);
  std::span<const uint8_t> name, payloadBytes;
  uint32_t length;
  if (!container.Take(4, name) || std::memcmp(name.data(), "mmst", 4) != 0) return {};
  if (!container.U32(length) || !container.Take(length, payloadBytes)) return {};

  TByteReader payload(payloadBytes);
  std::span<const uint8_t> signature;
  uint8_t code;
  std::string notes;
  if (!payload.Take(4, signature) || std::memcmp(signature.data(), "TPF0", 4) != 0) return {};
  if (!payload.Byte(code) || code != kListBegin) return {};
  if (!ReadStringValue(payload, notes)) return {};
  if (!payload.Byte(code) || code != kEndOfList) return {};
  return notes;
}

