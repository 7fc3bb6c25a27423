/*
 * Pins the bytes in which the notes are stored in a chunk, and how they are read back. A chunk is
 * "mmst", a four-byte little-endian payload length and the payload; the payload is "TPF0", 0x01,
 * one tagged string and a closing 0x00. The writing tests compare whole chunks, while the reading
 * tests build theirs with Payload and Container, so that tags the writer does not choose and
 * damaged data can be fed in as well. Reading reports no error: bad structure gives empty notes,
 * and bad text inside a good structure gives replacement characters.
 */
#include "notepad/bkNotesPayload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bkMemoryStreamChunk.h"

using Bytes = std::vector<uint8_t>;

namespace {

Bytes NotesToChunk(std::string_view notes) { return NotesChunk(notes); }

std::string NotesFromChunk(std::span<const uint8_t> bytes) { return ReadNotes(bytes); }

// A container around a payload, with the payload length taken from the payload itself.
Bytes Container(const Bytes& payload) {
  // The length is always right for the payload given, so a case with a broken payload passes the
  // container's check and fails, as meant, further in.
  Bytes c{'m', 'm', 's', 't'};
  const uint32_t n = uint32_t(payload.size());
  for (int k = 0; k < 4; ++k) c.push_back(uint8_t(n >> (8 * k)));
  c.insert(c.end(), payload.begin(), payload.end());
  return c;
}

// A payload around one raw string value (tag and length included).
Bytes Payload(const Bytes& stringValue) {
  // Signature and list begin, then the value, then the end of the list. Cases that need one of
  // these wrong or absent spell out the payload themselves.
  Bytes p{'T', 'P', 'F', '0', 0x01};
  p.insert(p.end(), stringValue.begin(), stringValue.end());
  p.push_back(0x00);
  return p;
}

}  // namespace

TEST(NotesPayload, WritesEachStringFormByteForByte) {
  struct Case {
    const char* name;
    std::string notes;
    Bytes chunk;
  };
  // ASCII takes tag 0x06; other text takes UTF-16 (0x12) unless UTF-8 (0x14) is shorter. "Café" is
  // 5 bytes in UTF-8 against 8 in UTF-16, so UTF-8 wins; the two CJK characters are 6 against 4,
  // so UTF-16 does. The length after 0x12 counts code units, after 0x14 bytes. Empty notes are
  // written as 0x12 with a count of 0.
  const Case cases[] = {
      {"empty", "",
       {0x6D, 0x6D, 0x73, 0x74, 0x0B, 0, 0, 0, 0x54, 0x50, 0x46, 0x30, 0x01, 0x12, 0, 0, 0, 0,
        0x00}},
      {"abc", "abc",
       {0x6D, 0x6D, 0x73, 0x74, 0x0B, 0, 0, 0, 0x54, 0x50, 0x46, 0x30, 0x01, 0x06, 0x03, 0x61,
        0x62, 0x63, 0x00}},
      {"one ASCII character", "x",
       {0x6D, 0x6D, 0x73, 0x74, 0x09, 0, 0, 0, 0x54, 0x50, 0x46, 0x30, 0x01, 0x06, 0x01, 0x78,
        0x00}},
      // Two UTF-8 bytes for one code unit: UTF-16 is no longer than UTF-8.
      {"e acute alone", "\xC3\xA9", Container(Payload({0x12, 1, 0, 0, 0, 0xE9, 0x00}))},
      {"Cafe with e acute", "Caf\xC3\xA9",
       Container(Payload({0x14, 5, 0, 0, 0, 0x43, 0x61, 0x66, 0xC3, 0xA9}))},
      {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC",
       Container(Payload({0x12, 2, 0, 0, 0, 0xE5, 0x65, 0x2C, 0x67}))},
      {"surrogate pair", "\xF0\x9F\x98\x80",
       Container(Payload({0x12, 2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}))},
      {"CRLF kept", "a\r\nb", Container(Payload({0x06, 4, 'a', '\r', '\n', 'b'}))},
      // An invalid byte is stored as U+FFFD rather than passed on.
      {"invalid UTF-8 replaced", "a\xFF" "b",
       Container(Payload({0x14, 5, 0, 0, 0, 'a', 0xEF, 0xBF, 0xBD, 'b'}))},
  };
  for (const Case& c : cases) EXPECT_EQ(NotesToChunk(c.notes), c.chunk) << c.name;
}

TEST(NotesPayload, LongAsciiUsesFourByteLength) {
  // One more than a single length byte can hold; 255 characters still take the short form, as the
  // last check shows.
  const std::string notes(256, 'q');
  const Bytes chunk = NotesToChunk(notes);
  ASSERT_EQ(chunk.size(), 8u + 4 + 1 + 5 + 256 + 1);
  // Offset 13 is the string's tag: 8 bytes of container header, 4 of signature and 1 of list
  // begin. The length 256 follows it as 00 01 00 00.
  EXPECT_EQ(chunk[13], 0x0C);
  EXPECT_EQ(Bytes(chunk.begin() + 14, chunk.begin() + 18), (Bytes{0x00, 0x01, 0, 0}));
  EXPECT_EQ(NotesToChunk(std::string(255, 'q'))[13], 0x06);
}

TEST(NotesPayload, RoundTripsText) {
  const std::string texts[] = {"", "abc", "line one\r\nline two\r\n\r\n", std::string(300, 'z'),
                               "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
                               std::string(70000, 'w') + "\xC3\xA9"};
  // The last text is 70002 bytes in UTF-8, so its length needs more than 16 bits.
  for (const std::string& t : texts) EXPECT_EQ(NotesFromChunk(NotesToChunk(t)), t);
}

TEST(NotesPayload, ReadsEveryStringTagAndReplacesInvalidText) {
  struct Case {
    const char* name;
    Bytes stringValue;
    std::string notes;
  };
  // Bytes under tag 0x06 go through a code page, where 0x80 is the euro sign. In UTF-8, a sequence
  // cut short gives one U+FFFD for the bytes it had (E6 97), whereas in overlong forms and encoded
  // surrogates each byte gives its own. A lone UTF-16 surrogate gives one, and the unit after it
  // is still read.
  const Case cases[] = {
      {"single byte, code page", {0x06, 3, 'a', 0xE9, 0x80}, "a\xC3\xA9\xE2\x82\xAC"},
      {"four-byte length, single byte", {0x0C, 2, 0, 0, 0, 'h', 'i'}, "hi"},
      {"UTF-8", {0x14, 2, 0, 0, 0, 0xC3, 0xA9}, "\xC3\xA9"},
      {"UTF-8 overlong", {0x14, 2, 0, 0, 0, 0xC0, 0xAF}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"UTF-8 encoded surrogate", {0x14, 3, 0, 0, 0, 0xED, 0xA0, 0x80},
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"UTF-8 cut sequence", {0x14, 3, 0, 0, 0, 0xE6, 0x97, 'a'}, "\xEF\xBF\xBD" "a"},
      {"UTF-16", {0x12, 1, 0, 0, 0, 0x41, 0x00}, "A"},
      {"UTF-16 lone high surrogate", {0x12, 2, 0, 0, 0, 0x3D, 0xD8, 0x41, 0x00},
       "\xEF\xBF\xBD" "A"},
      {"UTF-16 lone low surrogate at end", {0x12, 1, 0, 0, 0, 0x00, 0xDE}, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NotesFromChunk(Container(Payload(c.stringValue))), c.notes) << c.name;
}

TEST(NotesPayload, BadChunksGiveEmptyNotes) {
  // This chunk is 21 bytes long with a payload length of 13, so each of the shorter prefixes tried
  // at the end lacks part of the header or of the promised payload.
  const Bytes good = NotesToChunk("hello");
  Bytes misnamed = good;
  misnamed[0] = 'M';
  Bytes oversizeContainer = good;
  oversizeContainer[4] = oversizeContainer[5] = oversizeContainer[6] = oversizeContainer[7] = 0xFF;
  Bytes badSignature = good;
  // Offset 8 + 3 is the last character of the signature, just behind the container header.
  badSignature[8 + 3] = '1';

  struct Case {
    const char* name;
    Bytes chunk;
  };
  // Lengths must be checked against the bytes left without overflowing: 0x80000000 code units
  // doubled is 0 in 32 bits, which would pass a plain comparison.
  const Case cases[] = {
      {"nothing", {}},
      {"header of 8 bytes", {'m', 'm', 's', 't', 0, 0, 0, 0}},
      {"header claiming payload, 8 bytes", {'m', 'm', 's', 't', 5, 0, 0, 0}},
      {"misnamed", misnamed},
      {"container length beyond the bytes", oversizeContainer},
      {"wrong signature", badSignature},
      {"no list begin", Container({'T', 'P', 'F', '0', 0x06, 1, 'a', 0x00})},
      {"integer instead of string", Container(Payload({0x02, 5}))},
      {"no end of list", Container({'T', 'P', 'F', '0', 0x01, 0x06, 1, 'a'})},
      {"end of list is something else", Container({'T', 'P', 'F', '0', 0x01, 0x06, 1, 'a', 0x01})},
      {"one-byte length beyond payload", Container({'T', 'P', 'F', '0', 0x01, 0x06, 9, 'a', 0})},
      {"UTF-16 count 0xFFFFFFFF", Container(Payload({0x12, 0xFF, 0xFF, 0xFF, 0xFF}))},
      {"UTF-16 count 0x80000000 wraps when doubled",
       Container(Payload({0x12, 0x00, 0x00, 0x00, 0x80}))},
      {"UTF-16 odd byte count", Container({'T', 'P', 'F', '0', 0x01, 0x12, 1, 0, 0, 0, 0x41})},
      {"UTF-8 length beyond payload", Container(Payload({0x14, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}))},
      {"four-byte ASCII length beyond payload", Container(Payload({0x0C, 0, 0, 0, 1, 'a'}))},
  };
  for (const Case& c : cases) EXPECT_EQ(NotesFromChunk(c.chunk), "") << c.name;

  // Every truncation of a good chunk, and a payload cut short inside a good container.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_EQ(NotesFromChunk(std::span(good).first(n)), "") << "truncated to " << n;
}

TEST(NotesPayload, IgnoresBytesAfterTheContainer) {
  // The container's length sets where the notes end, so it may be smaller than the bytes given but
  // not larger.
  Bytes chunk = NotesToChunk("kept");
  chunk.insert(chunk.end(), {0xDE, 0xAD});
  EXPECT_EQ(NotesFromChunk(chunk), "kept");
}
