#pragma once
// UTF-8 at the byte level, for every layer. Text is read in one of two ways:
//
// - Stepping, for carets, counts, cuts and masks. A character is a lead byte and the continuation
//   bytes its form announces (one after C0..DF, two after E0..EF, three after F0..F7); a sequence
//   that breaks off early ends where it breaks, so a broken character never swallows the one after
//   it, and every other byte is a character of its own. On valid text these are the characters; on
//   broken text every byte still belongs to exactly one, and the steps are local (a step back looks
//   at no more than four bytes).
// - Decoding, for code points and for text made valid. A well-formed sequence gives its code point;
//   anything else (an overlong form, a surrogate, a value beyond U+10FFFF, a cut sequence, a stray
//   continuation byte) is ill-formed, one maximal ill-formed subpart at a time, the way the Unicode
//   standard counts replacement characters.
//
// Offsets and lengths are in bytes, counts in characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr char32_t Utf8ReplacementCharacter = U'\uFFFD';

inline bool Utf8IsContinuation(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }

// ---- decoding ----

struct TUtf8Char {
  char32_t CodePoint;  // U+FFFD when not Valid
  std::size_t Length;  // of the sequence, or of the maximal ill-formed subpart (at least 1)
  bool Valid;
};

// The character that starts at At (below S.size()), as it decodes. Inline: the stream writer and
// the text made valid call it for every character of long notes.
inline TUtf8Char Utf8DecodeAt(std::string_view S, std::size_t At) {
  const auto byte = [&S](std::size_t I) { return static_cast<uint8_t>(S[I]); };
  const uint8_t lead = byte(At);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length;
  char32_t codePoint;
  uint8_t low = 0x80, high = 0xBF;  // the range the second byte must fall in
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // below: overlong
    if (lead == 0xED) high = 0x9F;  // above: surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // below: overlong
    if (lead == 0xF4) high = 0x8F;  // above: beyond U+10FFFF
  } else {
    return {Utf8ReplacementCharacter, 1, false};
  }
  std::size_t j = 1;
  for (; j < length && At + j < S.size(); ++j) {
    const uint8_t next = byte(At + j);
    if (next < (j == 1 ? low : 0x80) || next > (j == 1 ? high : 0xBF)) break;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  if (j < length) return {Utf8ReplacementCharacter, j, false};
  return {codePoint, length, true};
}

// The code point of the character that starts at At: U+FFFD for a broken one, 0 from the end on.
char32_t Utf8CodePointAt(std::string_view S, std::size_t At);

// Text with every maximal ill-formed subpart replaced by one U+FFFD; valid text comes back as it is.
std::string Utf8Sanitized(std::string_view Text);

// Text in Latin-1: a character beyond it, and every maximal ill-formed subpart, becomes '?'.
std::string Latin1FromUtf8(std::string_view Text);

// ---- encoding ----

// Appends CodePoint in UTF-8; nothing for a surrogate or a value beyond U+10FFFF.
void AppendUtf8(std::string& Out, char32_t CodePoint);
std::string Utf8OfCodePoint(char32_t CodePoint);
// Latin-1 text (every byte its own code point) in UTF-8.
std::string Utf8FromLatin1(std::string_view Text);

// ---- stepping ----

// Where the character that starts at At ends (S.size() from the end on).
std::size_t Utf8NextOffset(std::string_view S, std::size_t At);
// Where the character before At starts (0 at the start).
std::size_t Utf8PrevOffset(std::string_view S, std::size_t At);
// The last character boundary at or before Offset: where text cut to at most Offset bytes ends.
std::size_t Utf8BoundaryAtOrBefore(std::string_view S, std::size_t Offset);
// The characters of S.
int Utf8Length(std::string_view S);
// Where character Index starts (clamped to the text).
std::size_t Utf8Offset(std::string_view S, int Index);
// The first Count characters.
std::string Utf8Left(std::string_view S, int Count);
// S cut into its characters.
std::vector<std::string> Utf8Split(std::string_view S);

// Where the run of ASCII bytes from From ends; eight bytes at a time, as notes are mostly ASCII.
std::size_t AsciiRunEnd(std::string_view Text, std::size_t From);
