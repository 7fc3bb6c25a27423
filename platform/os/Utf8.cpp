/*
 * Steps through, counts, cuts and converts UTF-8 text by byte offsets. Utf8NextOffset decides
 * where a character ends; the backward step, the count, the split and the index look-up follow its
 * stops, so they agree even in broken text. Runs of ASCII are passed eight bytes at a time.
 * Decoding relies on Utf8DecodeAt, encoding on AppendUtf8.
 */
#include "platform/os/Utf8.h"

#include <algorithm>
#include <cstring>

namespace {

// Length of the character a lead byte announces (1 for a byte that leads nothing).
std::size_t AnnouncedLength(unsigned char Lead) {
  if (Lead >= 0xF0) return Lead <= 0xF7 ? 4 : 1;
  if (Lead >= 0xE0) return 3;
  if (Lead >= 0xC0) return 2;
  return 1;
}

// The caller must make sure that eight bytes remain from At on. The mask tests the top bit of each
// byte at once, whatever the byte order, and memcpy avoids an unaligned load.
bool EightAscii(std::string_view S, std::size_t At) {
  uint64_t word = 0;
  std::memcpy(&word, S.data() + At, 8);
  return (word & 0x8080808080808080u) == 0;
}

}  // namespace

// ---- decoding ----

char32_t Utf8CodePointAt(std::string_view S, std::size_t At) {
  if (At >= S.size()) return 0;
  // A well-formed sequence is exactly one step long; anything else is broken.
  const TUtf8Char c = Utf8DecodeAt(S, At);
  return c.Valid ? c.CodePoint : Utf8ReplacementCharacter;
}

std::string Utf8Sanitized(std::string_view Text) {
  std::string result;
  result.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size();) {
    // ASCII runs go over whole; a sequence never holds an ASCII byte.
    const std::size_t run = AsciiRunEnd(Text, i);
    result.append(Text.data() + i, run - i);
    if (run == Text.size()) break;
    const TUtf8Char c = Utf8DecodeAt(Text, run);
    if (c.Valid)
      result.append(Text.data() + run, c.Length);
    else
      AppendUtf8(result, Utf8ReplacementCharacter);
    i = run + c.Length;
  }
  return result;
}

std::string Latin1FromUtf8(std::string_view Text) {
  std::string out;
  for (std::size_t i = 0; i < Text.size();) {
    const TUtf8Char c = Utf8DecodeAt(Text, i);
    // Latin-1 numbers equal the first 256 code points, so the value is the byte; broken input and
    // higher characters become "?".
    out += c.Valid && c.CodePoint < 0x100 ? char(c.CodePoint) : '?';
    i += c.Length;
  }
  return out;
}

// ---- encoding ----

void AppendUtf8(std::string& Out, char32_t C) {
  if (C < 0x80) {
    Out += char(C);
  } else if (C < 0x800) {
    Out += char(0xC0 | (C >> 6));
    Out += char(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    // Surrogates have no UTF-8 form: nothing is appended, just as for values above 0x10FFFF.
    if (C >= 0xD800 && C <= 0xDFFF) return;
    // 0x20AC, for example, splits into 2, 0x02 and 0x2C and is written as E2 82 AC.
    Out += char(0xE0 | (C >> 12));
    Out += char(0x80 | ((C >> 6) & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  } else if (C <= 0x10FFFF) {
    Out += char(0xF0 | (C >> 18));
    Out += char(0x80 | ((C >> 12) & 0x3F));
    Out += char(0x80 | ((C >> 6) & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  }
}

std::string Utf8OfCodePoint(char32_t CodePoint) {
  std::string s;
  AppendUtf8(s, CodePoint);
  return s;
}

std::string Utf8FromLatin1(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  // The cast matters where char is signed: 0xE9 would otherwise widen to a value far above
  // 0x10FFFF and be dropped.
  for (char c : Text) AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

// ---- stepping ----

std::size_t Utf8NextOffset(std::string_view S, std::size_t At) {
  if (At >= S.size()) return S.size();
  const std::size_t n = AnnouncedLength(static_cast<unsigned char>(S[At]));
  // A sequence cut short ends at the first byte that does not continue it: in E2 82 41 the step
  // from 0 stops at 2, so the "A" is kept as its own character. The result is always beyond At,
  // which lets the loops built on it end.
  for (std::size_t k = 1; k < n; ++k)
    if (At + k >= S.size() || !Utf8IsContinuation(S[At + k])) return At + k;
  return At + n;
}

std::size_t Utf8PrevOffset(std::string_view S, std::size_t At) {
  At = std::min(At, S.size());
  if (At == 0) return 0;
  // Goes back over at most three continuation bytes, as no sequence is longer than four. For 41 80
  // 80 and At 3 this reaches 0; the forward walk then passes 1 and returns 2, the last stray byte.
  std::size_t i = At - 1;
  while (i > 0 && At - i < 4 && Utf8IsContinuation(S[i])) --i;
  // Inside broken sequences the lead byte found may end before At: walk up to the last stop.
  while (Utf8NextOffset(S, i) < At) i = Utf8NextOffset(S, i);
  return i;
}

std::size_t Utf8BoundaryAtOrBefore(std::string_view S, std::size_t Offset) {
  // Offset + 1 makes the step back start at this very byte: in C3 A9, offset 1 gives 0, while a
  // stray continuation byte gives its own offset.
  if (Offset >= S.size()) return S.size();
  // Only a continuation byte can stand inside a character.
  return Utf8IsContinuation(S[Offset]) ? Utf8PrevOffset(S, Offset + 1) : Offset;
}

int Utf8Length(std::string_view S) {
  int n = 0;
  for (std::size_t i = 0; i < S.size();) {
    const std::size_t run = AsciiRunEnd(S, i);
    n += static_cast<int>(run - i);
    if (run == S.size()) break;
    i = Utf8NextOffset(S, run);
    ++n;
  }
  return n;
}

std::size_t Utf8Offset(std::string_view S, int Index) {
  std::size_t i = 0;
  for (int k = 0; k < Index && i < S.size();) {
    // The jump needs eight characters still to go as well as eight bytes left. Index 10 in a long
    // ASCII text takes one jump and two single steps.
    if (Index - k >= 8 && i + 8 <= S.size() && EightAscii(S, i)) {
      i += 8;
      k += 8;
    } else {
      i = Utf8NextOffset(S, i);
      ++k;
    }
  }
  return i;
}

std::string Utf8Left(std::string_view S, int Count) {
  return std::string(S.substr(0, Utf8Offset(S, std::max(0, Count))));
}

std::vector<std::string> Utf8Split(std::string_view S) {
  std::vector<std::string> v;
  for (std::size_t i = 0; i < S.size();) {
    const std::size_t next = Utf8NextOffset(S, i);
    v.emplace_back(S.substr(i, next - i));
    i = next;
  }
  return v;
}

std::size_t AsciiRunEnd(std::string_view Text, std::size_t From) {
  std::size_t i = From;
  // Stops at the first block holding a non-ASCII byte or at a tail under eight bytes; the byte
  // loop then finds the exact end.
  for (; i + 8 <= Text.size(); i += 8)
    if (!EightAscii(Text, i)) break;
  while (i < Text.size() && static_cast<unsigned char>(Text[i]) < 0x80) ++i;
  return i;
}
