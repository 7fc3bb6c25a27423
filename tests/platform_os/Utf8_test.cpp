/*
 * Runs the UTF-8 helpers over small tables of byte strings, from well-formed text to cut,
 * overlong, surrogate and stray bytes. Decoded and Stepped turn a text into a readable line, so
 * that a table row can state the expected result as a string. Two ways of dividing broken text are
 * checked apart: decoding splits it into ill-formed subparts, while stepping goes by what the lead
 * byte announces. The remaining tests cover byte-count cuts, replacement of broken input, Latin-1
 * conversion and encoding.
 */
#include "platform/os/Utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The text as it decodes: each character as its code point in hex, each ill-formed subpart as "?"
// and its length.
std::string Decoded(std::string_view S) {
  std::string out;
  // The loop moves on by the decoded length alone, so it ends only if Utf8DecodeAt reports at
  // least one byte for an ill-formed position too.
  for (size_t i = 0; i < S.size();) {
    const TUtf8Char c = Utf8DecodeAt(S, i);
    // Sixteen bytes hold the eight hex digits of a 32-bit value and the terminator; snprintf would
    // cut anything longer instead of overrunning.
    char piece[16];
    if (c.Valid)
      std::snprintf(piece, sizeof piece, "%X", unsigned(c.CodePoint));
    else
      std::snprintf(piece, sizeof piece, "?%zu", c.Length);
    // The single-value accessor is checked at each stop as well: it has to agree with the decoder,
    // giving the replacement character where the decoder says invalid.
    EXPECT_EQ(Utf8CodePointAt(S, i), c.Valid ? c.CodePoint : Utf8ReplacementCharacter);
    out += (out.empty() ? "" : " ") + std::string(piece);
    i += c.Length;
  }
  return out;
}

// The characters the text steps over, joined by "|".
std::string Stepped(std::string_view S) {
  std::string out;
  for (const std::string& c : Utf8Split(S)) out += (out.empty() ? "" : "|") + c;
  return out;
}

}  // namespace

TEST(Utf8, DecodesWellFormedSequencesAndEveryIllFormedSubpartApart) {
  const struct {
    const char* Name;
    // A std::string rather than a pointer, because the nul byte row needs its length of 1. Some
    // rows split a literal, as in "\xE2\x82" "A": without the gap the hex escape would swallow the
    // letter.
    std::string Text;
    // A subpart is the longest start that could still have become a character. E2 82 before "A"
    // could, so it counts as one piece of two bytes, "?2". In E0 80 AF the 80 may not follow E0,
    // so the lead stands alone and the other two bytes are strays: "?1 ?1 ?1".
    const char* Expected;
  } cases[] = {
      {"one to four bytes", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "41 E9 20AC 1F600"},
      {"the edges of each form", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       "7F 80 7FF 800 FFFF 10000 10FFFF"},
      {"a nul byte", std::string("\0", 1), "0"},
      {"cut before an ASCII byte", "\xE2\x82" "A", "?2 41"},
      {"cut at the end", "\xF0\x9F\x98", "?3"},
      {"a lone lead byte", "\xC3", "?1"},
      {"overlong two bytes", "\xC0\xAF\xC1\xBF", "?1 ?1 ?1 ?1"},
      {"overlong three bytes", "\xE0\x80\xAF", "?1 ?1 ?1"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", "?1 ?1 ?1 ?1"},
      {"a surrogate", "\xED\xA0\x80", "?1 ?1 ?1"},
      {"just below the surrogates", "\xED\x9F\xBF", "D7FF"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "?1 ?1 ?1 ?1"},
      {"leads of no form", "\xF5\x80\xF8\xFF", "?1 ?1 ?1 ?1"},
      {"stray continuation bytes", "a\x80\xBF", "61 ?1 ?1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Decoded(c.Text), c.Expected) << c.Name;
  EXPECT_EQ(Utf8CodePointAt("a", 1), U'\0') << "from the end on";
}

// Stepping keeps a lead byte with the continuation bytes it announces, whether the sequence decodes
// or not, and never lets a broken one take the next character; stepping back meets the same stops.
TEST(Utf8, StepsOverCharactersBothWays) {
  const struct {
    const char* Name;
    std::string Text;
    // C0 80 is one step here, because C0 announces one continuation byte, though decoding splits
    // C0 AF into two pieces. F8 announces none, so the 80s after it are steps of their own.
    std::string Expected;
  } cases[] = {
      {"one to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a|\xC3\xA9|\xE2\x82\xAC|\xF0\x9F\x98\x80"},
      {"a cut sequence ends where it breaks", "x\xE2\x82y\xF0\x9F", "x|\xE2\x82|y|\xF0\x9F"},
      {"an overlong form is one step", "\xC0\x80" "b", "\xC0\x80|b"},
      {"a byte that leads nothing", "\xF8\x80\x80", "\xF8|\x80|\x80"},
      {"stray continuation bytes", "\x80\x80\xC3\xA9\x80", "\x80|\x80|\xC3\xA9|\x80"},
      {"too many continuation bytes", "\xC3\xA9\x80\x80\x80\x80\x80", "\xC3\xA9|\x80|\x80|\x80|\x80|\x80"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Stepped(c.Text), c.Expected) << c.Name;
    std::vector<size_t> forward, backward;
    for (size_t i = 0; i < c.Text.size(); i = Utf8NextOffset(c.Text, i)) forward.push_back(i);
    // The assignment inside the call moves i back while the new offset goes in at the front, so
    // the list comes out ascending and compares directly with forward. The loop needs
    // Utf8PrevOffset to return less than it was given.
    for (size_t i = c.Text.size(); i > 0;) backward.insert(backward.begin(), i = Utf8PrevOffset(c.Text, i));
    EXPECT_EQ(backward, forward) << c.Name;
    EXPECT_EQ(Utf8Length(c.Text), int(forward.size())) << c.Name;
    for (size_t k = 0; k < forward.size(); ++k) EXPECT_EQ(Utf8Offset(c.Text, int(k)), forward[k]) << c.Name;
    // A character index beyond the last one answers the size of the text, not an error.
    EXPECT_EQ(Utf8Offset(c.Text, int(forward.size()) + 5), c.Text.size()) << c.Name;
  }
  // 20 + 2 + 20 bytes make 42 bytes but 41 characters. The two-byte character has index 20, so
  // character 21 starts at byte 22, and the first 21 characters take 22 bytes.
  const std::string longAscii = std::string(20, 'a') + "\xC3\xA9" + std::string(20, 'b');
  EXPECT_EQ(Utf8Length(longAscii), 41);
  EXPECT_EQ(Utf8Offset(longAscii, 21), 22u);
  EXPECT_EQ(Utf8Left(longAscii, 21), std::string(20, 'a') + "\xC3\xA9");
  EXPECT_EQ(Utf8Left("abc", -1), "");
}

TEST(Utf8, CutsAtTheLastBoundaryAtOrBeforeAByteCount) {
  const struct {
    std::string Text;
    // Both are byte offsets. In F0 9F 98 80 "z" offset 3 is inside the first character and falls
    // back to 0, while 4 is already a boundary and stays. Offsets beyond the end come down to the
    // size, as 99 does to 3.
    size_t Offset, Expected;
  } cases[] = {
      {"a\xC3\xA9", 1, 1}, {"a\xC3\xA9", 2, 1}, {"a\xC3\xA9", 3, 3}, {"a\xC3\xA9", 99, 3},
      {"\xF0\x9F\x98\x80z", 3, 0}, {"\xF0\x9F\x98\x80z", 4, 4}, {"\xE2\x82\xAC", 0, 0},
      {"x\xE2\x82y", 2, 1}, {"x\xE2\x82y", 3, 3},  // a cut sequence is one character up to its break
      {"\x80\x80\x80\x80\x80\x80", 4, 4},           // stray bytes are characters: the cut keeps them
      {"\xC3\xA9\x80\x80\x80", 3, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8BoundaryAtOrBefore(c.Text, c.Offset), c.Expected) << Stepped(c.Text) << " at " << c.Offset;
}

TEST(Utf8, MakesTextValidAndConvertsLatin1) {
  const std::string R = "\xEF\xBF\xBD";  // U+FFFD
  const std::string valid = "Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80";
  EXPECT_EQ(Utf8Sanitized(valid), valid);
  EXPECT_EQ(Utf8Sanitized(""), "");
  EXPECT_EQ(Utf8Sanitized("a\xFF" "b"), "a" + R + "b");
  // One replacement stands for one ill-formed subpart, not for one byte: E2 82 yields a single R,
  // whereas each of the five bytes in the next check is a subpart of its own.
  EXPECT_EQ(Utf8Sanitized("\xE2\x82" "A"), R + "A");
  EXPECT_EQ(Utf8Sanitized("\xC0\xAF\xED\xA0\x80"), R + R + R + R + R);
  EXPECT_EQ(Utf8Sanitized(std::string(20, 'a') + "\x80"), std::string(20, 'a') + R);

  // U+00E9 and U+00FF fit into one byte and keep their value; the next check has two characters
  // above U+00FF, and each becomes one question mark, however many bytes it took.
  EXPECT_EQ(Latin1FromUtf8("Caf\xC3\xA9 \xC3\xBF"), "Caf\xE9 \xFF");
  EXPECT_EQ(Latin1FromUtf8("\xE2\x82\xAC\xF0\x9F\x98\x80"), "??");  // beyond Latin-1
  EXPECT_EQ(Latin1FromUtf8("\xC1\x81"), "??");                      // overlong, not "A"
  EXPECT_EQ(Latin1FromUtf8("\xC3" "A\x80"), "?A?");                  // broken, stray
  EXPECT_EQ(Utf8FromLatin1("Caf\xE9 \xFF"), "Caf\xC3\xA9 \xC3\xBF");
}

TEST(Utf8, EncodesScalarValuesOnly) {
  const struct {
    char32_t CodePoint;
    // The values sit on both sides of each change in length: 7F takes one byte and 80 two, 7FF two
    // and 800 three, 10000 four. An empty string marks values that have no encoding: surrogates
    // and anything above 10FFFF.
    std::string Expected;
  } cases[] = {
      {U'A', "A"}, {0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"},
      {0xFFFD, "\xEF\xBF\xBD"}, {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, ""}, {0xDFFF, ""}, {0x110000, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8OfCodePoint(c.CodePoint), c.Expected) << std::hex << unsigned(c.CodePoint);
    // The starting "x" shows that appending keeps what is there; for a value without an encoding
    // the string has to stay just "x".
    std::string appended = "x";
    AppendUtf8(appended, c.CodePoint);
    EXPECT_EQ(appended, "x" + c.Expected);
  }
}
