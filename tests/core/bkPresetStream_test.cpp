/*
 * Pins the bytes TWriter puts out and TReader takes: a tag byte, then little-endian data, with
 * lists closed by a zero byte. Most tests compare Written with bytes spelled out by hand and then
 * read those bytes back, so writer and reader are held to a fixed format and not merely to each
 * other. ReadFault covers the failing side by turning an EReadError into its message. The rounding
 * tests call DoubleToExtended and ExtendedToDouble directly, with no stream between.
 */
#include "core/bkPresetStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes are taken while the writer still exists, so these tests count on TWriter having passed
// everything to the stream by the time each write returns.
Bytes Written(const std::function<void(TWriter&)>& Write) {
  TMemoryStream Stream;
  TWriter Writer(Stream);
  Write(Writer);
  return Stream.Bytes();
}

// A reader works on the stream it is given and moves that stream's position, so callers keep the
// result in a variable that outlives the reader.
TMemoryStream StreamOf(const Bytes& Data) {
  TMemoryStream Stream;
  Stream.Assign(Data);
  return Stream;
}

// Runs Read on a reader over Data and gives the message of the EReadError it must raise.
std::string ReadFault(const Bytes& Data, const std::function<void(TReader&)>& Read) {
  TMemoryStream Stream = StreamOf(Data);
  TReader Reader(Stream);
  try {
    Read(Reader);
  } catch (const EReadError& E) {
    return E.what();
  }
  // Matches none of the expected messages, so a read that wrongly succeeds shows up as a failed
  // comparison.
  return "no error";
}

Bytes Cat(Bytes A, const Bytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// Takes the bytes in stream order: eight of significand, lowest first, then two of sign and
// exponent. Fewer bytes leave zeros at the end; more than r holds would be written past it.
TExtended80 Ext(std::initializer_list<uint8_t> b) {
  TExtended80 r{};
  std::copy(b.begin(), b.end(), r.begin());
  return r;
}

// Comparing bits tells -0.0 from 0.0, which == on doubles calls equal.
uint64_t BitsOf(double d) { return std::bit_cast<uint64_t>(d); }

}  // namespace

TEST(PresetStreamFloat, WritesExtendedBytesAndReadsThemBackExactly) {
  // The exponent is biased by 16383 and the top significand bit is the integer bit. 22.0 is 1.375
  // * 2^4, so the exponent is 16383 + 4 = 0x4003 and the top byte 1.375 * 128 = 0xB0. The smallest
  // subnormal, 2^-1074, is an ordinary number here, with exponent 16383 - 1074 = 0x3BCD.
  const struct {
    double Value;
    TExtended80 Bytes;
  } Cases[] = {
      {0.0, Ext({0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00})},
      {-0.0, Ext({0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80})},
      {1.0, Ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
      {-1.0, Ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF})},
      {0.5, Ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F})},
      {22.0, Ext({0, 0, 0, 0, 0, 0, 0, 0xB0, 0x03, 0x40})},
      {100.0, Ext({0, 0, 0, 0, 0, 0, 0, 0xC8, 0x05, 0x40})},
      {-123.456, Ext({0x00, 0xB8, 0xF3, 0xFD, 0xD4, 0x78, 0xE9, 0xF6, 0x05, 0xC0})},
      {1e-10, Ext({0x00, 0xD8, 0xED, 0xBD, 0xCE, 0xFE, 0xE6, 0xDB, 0xDD, 0x3F})},
      {1e300, Ext({0x00, 0xE0, 0xAC, 0x03, 0x40, 0xE4, 0x21, 0xBF, 0xE3, 0x43})},
      {std::numeric_limits<double>::max(), Ext({0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43})},
      {5e-324, Ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B})},  // the smallest subnormal
      {-std::numeric_limits<double>::infinity(), Ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF})},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Value);
    const Bytes Stream = Written([&](TWriter& W) { W.WriteFloat(c.Value); });
    EXPECT_EQ(Stream, Cat({vaExtended}, Bytes(c.Bytes.begin(), c.Bytes.end())));
    TMemoryStream In = StreamOf(Stream);
    TReader Reader(In);
    EXPECT_EQ(BitsOf(Reader.ReadFloat()), BitsOf(c.Value));
    EXPECT_EQ(Reader.Remaining(), 0u);
  }
}

TEST(PresetStreamFloat, EveryDoubleSurvivesTheExtendedForm) {
  std::mt19937_64 Random(7);
  for (int i = 0; i < 200000; ++i) {
    const double d = std::bit_cast<double>(Random());
    // The bits of a NaN need not survive the trip; the check after the loop asks only that a NaN
    // stays one.
    if (std::isnan(d)) continue;
    ASSERT_EQ(BitsOf(ExtendedToDouble(DoubleToExtended(d))), BitsOf(d)) << d;
  }
  EXPECT_TRUE(std::isnan(ExtendedToDouble(DoubleToExtended(std::nan("")))));
}

TEST(PresetStreamFloat, ExtendedValuesBeyondDoubleRoundToNearestEven) {
  const double Tiny = std::numeric_limits<double>::denorm_min();
  // A double keeps 53 of the 64 significand bits, so the low 11 are rounded away and 0x400 in them
  // is exactly half a unit. "tie up" has 0xC00: one odd kept unit plus a half, which goes to two
  // units, 4 * 2^-53. Below the normal range fewer bits are kept: 0xC0 with exponent 0x3BCD is 1.5
  // smallest units, a tie that goes to the even 2.
  const struct {
    const char* What;
    TExtended80 Bytes;
    double Expected;
  } Cases[] = {
      // 1 + 2^-53 lies halfway between 1 and the next double: ties go to the even one, 1.
      {"tie down", Ext({0x00, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), 1.0},
      {"above tie", Ext({0x01, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), std::nextafter(1.0, 2.0)},
      // 1 + 3 * 2^-53: halfway from an odd last bit, so it rounds up.
      {"tie up", Ext({0x00, 0x0C, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), 1.0 + 4 * std::ldexp(1.0, -53)},
      {"carry into exponent", Ext({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}), 2.0},
      {"overflow", Ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x44}), std::numeric_limits<double>::infinity()},
      {"max rounds up to infinity", Ext({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43}),
       std::numeric_limits<double>::infinity()},
      {"underflow", Ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}), 0.0},
      {"half the smallest subnormal ties to zero", Ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xCC, 0x3B}), 0.0},
      {"just over half rounds up", Ext({1, 0, 0, 0, 0, 0, 0, 0x80, 0xCC, 0x3B}), Tiny},
      {"1.5 units of subnormal", Ext({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xCD, 0x3B}), 2 * Tiny},
      {"unnormal (integer bit clear)", Ext({0, 0, 0, 0, 0, 0, 0, 0x40, 0x00, 0x40}), 1.0},
      {"zero significand with an exponent", Ext({0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12}), 0.0},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(BitsOf(ExtendedToDouble(c.Bytes)), BitsOf(c.Expected));
  }
  // Infinity and NaN share the exponent 0x7FFF; a bit set below the integer bit makes this one a
  // NaN.
  EXPECT_TRUE(std::isnan(ExtendedToDouble(Ext({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}))));
}

TEST(PresetStreamInteger, UsesTheSmallestFormAndReadsEach) {
  // The values sit on both sides of each limit. 127 fits one signed byte, but 128 needs two, since
  // a lone 0x80 reads back as -128. Tags 2, 3 and 4 stand for one, two and four bytes.
  const struct {
    int32_t Value;
    Bytes Stream;
  } Cases[] = {
      {0, {0x02, 0x00}},
      {74, {0x02, 0x4A}},
      {127, {0x02, 0x7F}},
      {-128, {0x02, 0x80}},
      {128, {0x03, 0x80, 0x00}},
      {-129, {0x03, 0x7F, 0xFF}},
      {32767, {0x03, 0xFF, 0x7F}},
      {-32768, {0x03, 0x00, 0x80}},
      {32768, {0x04, 0x00, 0x80, 0x00, 0x00}},
      {std::numeric_limits<int32_t>::min(), {0x04, 0x00, 0x00, 0x00, 0x80}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(Written([&](TWriter& W) { W.WriteInteger(c.Value); }), c.Stream);
    TMemoryStream In = StreamOf(c.Stream);
    EXPECT_EQ(TReader(In).ReadInteger(), c.Value);
    // The first read used up In, so the same bytes get a fresh stream. ReadFloat has to take each
    // integer form as well.
    TMemoryStream AsFloat = StreamOf(c.Stream);
    EXPECT_EQ(TReader(AsFloat).ReadFloat(), double(c.Value));
  }
}

TEST(PresetStreamFloat, AcceptsDoubleAndInt64Forms) {
  // Both values lie in one stream, so the second is right only if the first read stopped exactly
  // after its eight data bytes.
  TMemoryStream In = StreamOf({0x15, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F,   // 1.5 as a double
                               0x13, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // -2 as int64
  TReader Reader(In);
  EXPECT_EQ(Reader.ReadFloat(), 1.5);
  EXPECT_EQ(Reader.ReadFloat(), -2.0);
}

TEST(PresetStreamString, ChoosesTheFormByItsBytes) {
  const std::string Ascii255(255, 'a'), Ascii256(256, 'a');
  // ASCII up to 255 bytes has a one-byte length, longer ASCII a four-byte one. Other text takes
  // the shorter of UTF-8 and UTF-16, and UTF-16 on a tie: "Caf\xC3\xA9" is 5 bytes against 8, so
  // UTF-8; the surrogate pair is 4 against 4, so UTF-16. Empty text goes out as UTF-16 with a
  // count of zero.
  const struct {
    std::string Text;
    Bytes Stream;
  } Cases[] = {
      {"", {0x12, 0, 0, 0, 0}},
      {"1.0", {0x06, 0x03, '1', '.', '0'}},
      {"Gate", {0x06, 0x04, 0x47, 0x61, 0x74, 0x65}},
      {"Caf\xC3\xA9", {0x14, 0x05, 0, 0, 0, 0x43, 0x61, 0x66, 0xC3, 0xA9}},
      {"\xE4\xB8\xAD", {0x12, 0x01, 0, 0, 0, 0x2D, 0x4E}},                      // one CJK character
      {"\xF0\x9F\x98\x80", {0x12, 0x02, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}},      // a surrogate pair
      {"a\xC3\xA9\xE4\xB8\xAD", {0x12, 0x03, 0, 0, 0, 'a', 0, 0xE9, 0, 0x2D, 0x4E}},  // 6 bytes, 3 units
      {Ascii255, Cat({0x06, 0xFF}, Bytes(255, 'a'))},
      {Ascii256, Cat({0x0C, 0x00, 0x01, 0x00, 0x00}, Bytes(256, 'a'))},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Text.substr(0, 8));
    EXPECT_EQ(Written([&](TWriter& W) { W.WriteString(c.Text); }), c.Stream);
    TMemoryStream In = StreamOf(c.Stream);
    TReader Reader(In);
    EXPECT_EQ(Reader.ReadString(), c.Text);
    EXPECT_EQ(Reader.Remaining(), 0u);
  }
}

// Long texts are encoded piece by piece: the pieces join whole, a surrogate pair across a joint too.
TEST(PresetStreamString, LongTextsInEachFormRoundTrip) {
  std::string cjk;
  for (int i = 0; i < 2047; ++i) cjk += "\xE4\xB8\xAD";
  cjk += "\xF0\x9F\x98\x80";  // its units are the 2048th and 2049th: 4096 bytes end between them
  for (int i = 0; i < 3000; ++i) cjk += "\xE4\xB8\xAD";
  const std::string utf8 = std::string(100000, 'a') + "\xC3\xA9" + std::string(100000, 'b');
  const std::string ascii(300000, 'c');
  const struct {
    // Only references are held, so the three strings above must outlive the table.
    const std::string& Text;
    TValueType Form;
    size_t Length;  // the stream's count: UTF-16 units or bytes
  } Cases[] = {{cjk, vaWString, 2047 + 2 + 3000}, {utf8, vaUTF8String, utf8.size()}, {ascii, vaLString, ascii.size()}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(int(c.Form));
    const Bytes out = Written([&](TWriter& W) { W.WriteString(c.Text); });
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(out[0], c.Form);
    // Each byte is widened before its shift, so a high byte of 0x80 or more cannot run into the
    // sign bit of an int.
    EXPECT_EQ(size_t(out[1]) | size_t(out[2]) << 8 | size_t(out[3]) << 16 | size_t(out[4]) << 24, c.Length);
    EXPECT_EQ(out.size(), 5 + (c.Form == vaWString ? 2 : 1) * c.Length);
    // Reads straight from a span, the other way to build a reader; the span does not own the
    // bytes, so out must stay alive.
    TReader Reader{std::span<const uint8_t>(out)};
    EXPECT_EQ(Reader.ReadString(), c.Text);
    EXPECT_EQ(Reader.Remaining(), 0u);
  }
}

TEST(PresetStreamString, InvalidTextIsReplacedNeverTrusted) {
  const std::string R = "\xEF\xBF\xBD";  // U+FFFD
  // Written: invalid UTF-8 goes out as U+FFFD (3 bytes, 1 unit, so the UTF-16 form).
  EXPECT_EQ(Written([](TWriter& W) { W.WriteString("\xFF"); }), (Bytes{0x12, 0x01, 0, 0, 0, 0xFD, 0xFF}));
  // ... also inside the UTF-8 form, with the length of what is written.
  EXPECT_EQ(Written([](TWriter& W) { W.WriteString("aa\xC3\xA9\xFF"); }),
            (Bytes{0x14, 0x07, 0, 0, 0, 'a', 'a', 0xC3, 0xA9, 0xEF, 0xBF, 0xBD}));

  // Bad text is no read error: each piece that cannot be decoded becomes U+FFFD and reading goes
  // on. A sequence cut short counts once (0xE4 0xB8 before 'a' gives one), while bytes that can't
  // begin or continue a sequence count singly (0xC0 0x80 gives two). The short form is read as
  // Windows-1252, where 0x80 is the euro sign and 0x81 has no character. Nine letters before the
  // odd byte put it in the second block of eight.
  const struct {
    const char* What;
    Bytes Stream;
    std::string Text;
  } Cases[] = {
      {"Windows-1252 bytes", {0x06, 0x03, 0x80, 0xE9, 0x81}, "\xE2\x82\xAC\xC3\xA9" + R},
      {"lone high surrogate", {0x12, 0x02, 0, 0, 0, 0x3D, 0xD8, 'x', 0}, R + "x"},
      {"lone low surrogate", {0x12, 0x01, 0, 0, 0, 0x00, 0xDE}, R},
      {"pair in the wrong order", {0x12, 0x02, 0, 0, 0, 0x00, 0xDE, 0x3D, 0xD8}, R + R},
      {"overlong UTF-8", {0x14, 0x02, 0, 0, 0, 0xC0, 0x80}, R + R},
      {"UTF-8 surrogate", {0x14, 0x03, 0, 0, 0, 0xED, 0xA0, 0x80}, R + R + R},
      {"cut UTF-8 sequence", {0x14, 0x03, 0, 0, 0, 0xE4, 0xB8, 'a'}, R + "a"},
      {"beyond U+10FFFF", {0x14, 0x04, 0, 0, 0, 0xF5, 0x80, 0x80, 0x80}, R + R + R + R},
      // Long ASCII runs (read eight bytes at a time) around what is not ASCII.
      {"Windows-1252 between long runs",
       {0x06, 19, 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 0x80, 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b'},
       "aaaaaaaaa\xE2\x82\xAC" "bbbbbbbbb"},
      {"UTF-8 and a cut sequence between long runs",
       {0x14, 22, 0, 0, 0, 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 0xC3, 0xA9, 0xE4, 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b'},
       "aaaaaaaaa\xC3\xA9" + R + "bbbbbbbbbb"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.What);
    TMemoryStream In = StreamOf(c.Stream);
    EXPECT_EQ(TReader(In).ReadString(), c.Text);
  }
}

TEST(PresetStreamReader, LengthsBeyondTheStreamAreReadErrors) {
  const auto Str = [](TReader& R) { R.ReadString(); };
  const auto Flt = [](TReader& R) { R.ReadFloat(); };
  // The cases cut a value in its tag, its count or its data. A count of 0x80000000 units doubles
  // to 2^32, which is 0 in 32 bits and would pass for an empty string if the length were worked
  // out in that width.
  const struct {
    Bytes Data;
    std::function<void(TReader&)> Read;
  } Cases[] = {
      {{0x06, 0x05, 'a', 'b'}, Str},
      {{0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, Str},
      {{0x14, 0xFF, 0xFF, 0xFF, 0x7F}, Str},
      {{0x12, 0x00, 0x00, 0x00, 0x80}, Str},  // twice the count overflows 32 bits into 0
      {{0x12, 0x01, 0x00, 0x00, 0x00, 0x41}, Str},  // a cut code unit
      {{0x12, 0x01, 0x00}, Str},                    // a cut count
      {{0x05, 0, 0, 0, 0, 0, 0, 0, 0x80}, Flt},
      {{0x04, 0x01, 0x02}, Flt},
      {{0x15, 0x00}, Flt},
      {{}, Flt},
  };
  for (const auto& c : Cases) EXPECT_EQ(ReadFault(c.Data, c.Read), SReadError) << c.Data.size();
}

TEST(PresetStreamReader, UnexpectedTagsAndListCodes) {
  const auto Str = [](TReader& R) { R.ReadString(); };
  const auto Int = [](TReader& R) { R.ReadInteger(); };
  const auto Flt = [](TReader& R) { R.ReadFloat(); };
  EXPECT_EQ(ReadFault({'T', 'P', 'F', '1'}, [](TReader& R) { R.ReadSignature(); }), SInvalidImage);
  EXPECT_EQ(ReadFault({'T', 'P'}, [](TReader& R) { R.ReadSignature(); }), SReadError);
  EXPECT_EQ(ReadFault({0x00}, [](TReader& R) { R.ReadListBegin(); }), SInvalidPropertyValue);
  EXPECT_EQ(ReadFault({0x01}, [](TReader& R) { R.ReadListEnd(); }), SInvalidPropertyValue);
  EXPECT_EQ(ReadFault({0x02, 0x01}, Str), SInvalidPropertyValue);
  EXPECT_EQ(ReadFault({0x06, 0x00}, Int), SInvalidPropertyValue);
  // The conversion goes one way only: ReadFloat takes integers, but ReadInteger refuses even an
  // extended that holds exactly 1.0.
  EXPECT_EQ(ReadFault({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, Int), SInvalidPropertyValue);
  EXPECT_EQ(ReadFault({0x00}, Flt), SInvalidPropertyValue);
  EXPECT_EQ(ReadFault({0x0F, 0, 0, 0x80, 0x3F}, Flt), SInvalidPropertyValue);
  EXPECT_EQ(ReadFault({0x02}, [](TReader& R) { R.ReadBoolean(); }), SInvalidPropertyValue);
  // With no byte left there is no answer to give. The error is what stops a loop on !EndOfList()
  // when the stream is cut.
  EXPECT_EQ(ReadFault({}, [](TReader& R) { R.EndOfList(); }), SReadError);
}

TEST(PresetStreamReader, EndOfListLeavesTheByteAndListsNest) {
  const Bytes Stream = Written([](TWriter& W) {
    W.WriteSignature();
    W.WriteListBegin();
    W.WriteBoolean(true);
    W.WriteCollectionBegin();
    W.WriteListBegin();
    W.WriteBoolean(false);
    W.WriteListEnd();
    W.WriteListEnd();
    W.WriteListEnd();
  });
  // After the signature come list begin, true, collection begin, an item's list begin and false.
  // The three zeros then close the item, the collection and the outer list, innermost first.
  EXPECT_EQ(Stream, (Bytes{'T', 'P', 'F', '0', 0x01, 0x09, 0x0E, 0x01, 0x08, 0x00, 0x00, 0x00}));

  TMemoryStream In = StreamOf(Stream);
  TReader R(In);
  R.ReadSignature();
  R.ReadListBegin();
  EXPECT_FALSE(R.EndOfList());
  EXPECT_TRUE(R.ReadBoolean());
  R.ReadCollectionBegin();
  int Items = 0;
  while (!R.EndOfList()) {
    R.ReadListBegin();
    EXPECT_FALSE(R.ReadBoolean());
    R.ReadListEnd();
    ++Items;
  }
  EXPECT_EQ(Items, 1);
  EXPECT_TRUE(R.EndOfList());
  // The two bytes left are the ends of the collection and of the outer list; each still has to be
  // taken by ReadListEnd.
  EXPECT_EQ(R.Remaining(), 2u);  // EndOfList took nothing
  R.ReadListEnd();
  R.ReadListEnd();
  EXPECT_EQ(In.Position(), Stream.size());
}

TEST(PresetStreamReader, SkipValuePassesOneWholeValueAndTurnsAwayWhatNoReadTakes) {
  const Bytes Values = Written([](TWriter& W) {
    W.WriteListBegin();
    W.WriteFloat(1.5);
    W.WriteListBegin();
    W.WriteString("deep");
    W.WriteBoolean(true);
    W.WriteListEnd();
    // 70000 is above 32767, so the four-byte integer form is skipped here too, next to an
    // extended, a short string and a nested list.
    W.WriteInteger(70000);
    W.WriteListEnd();
    W.WriteString("next");
  });
  TMemoryStream In = StreamOf(Values);
  TReader Reader(In);
  // One call has to pass the outer list with everything in it and stop right before "next".
  Reader.SkipValue();
  EXPECT_EQ(Reader.ReadString(), "next");

  const auto Skip = [](TReader& R) { R.SkipValue(); };
  EXPECT_EQ(ReadFault({0x00}, Skip), SInvalidPropertyValue);  // an end where a value belongs
  EXPECT_EQ(ReadFault({0x01, 0x0F, 0, 0, 0, 0, 0x00}, Skip), SInvalidPropertyValue);  // a tag no read takes
  EXPECT_EQ(ReadFault({0x01, 0x02, 0x05}, Skip), SReadError);                          // a list never closed
  // Nesting from outside as deep as the stream is long costs no stack.
  EXPECT_EQ(ReadFault(Bytes(1 << 20, 0x01), Skip), SReadError);
}
