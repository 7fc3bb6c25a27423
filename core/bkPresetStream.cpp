/*
 * Values are turned into tagged little-endian bytes and back. On the writing side the tag is
 * picked from the value itself: integers by range, strings after a measuring pass that compares
 * the encodings. On the reading side a tag is taken or peeked at first and selects the decoding,
 * and the bytes behind it come from one bounds-checked step that also moves the position. Floats
 * pass through the 80-bit form by integer arithmetic alone, and text from the older encodings is
 * converted to UTF-8 on the way in.
 */
#include "core/bkPresetStream.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined read as U+FFFD.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The byte that ends an ASCII run is at least 0x80, which keeps the table index in range. Bytes
// from 0xA0 up equal their code points, so only 0x80 to 0x9F need the table: 0x80 becomes U+20AC,
// 0xE9 stays U+00E9.
std::string SingleByteToUtf8(const uint8_t* Bytes, std::size_t Count) {
  std::string Result;
  Result.reserve(Count);
  for (std::size_t i = 0; i < Count;) {
    // Runs of ASCII, as most notes are, go over whole.
    const std::size_t run = AsciiRunEnd(std::string_view(reinterpret_cast<const char*>(Bytes), Count), i);
    Result.append(reinterpret_cast<const char*>(Bytes + i), run - i);
    if (run == Count) break;
    const uint8_t b = Bytes[run];
    AppendUtf8(Result, b <= 0x9F ? char32_t(Cp1252High[b - 0x80]) : char32_t(b));
    i = run + 1;
  }
  return Result;
}

// UTF-16LE code units; a surrogate without its partner becomes U+FFFD.
std::string Utf16ToUtf8(const uint8_t* Bytes, std::size_t Units) {
  std::string Result;
  Result.reserve(Units);
  auto Unit = [Bytes](std::size_t i) { return char32_t(Bytes[2 * i] | (Bytes[2 * i + 1] << 8)); };
  for (std::size_t i = 0; i < Units; ++i) {
    const char32_t u = Unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < Units && Unit(i + 1) >= 0xDC00 && Unit(i + 1) <= 0xDFFF) {
      // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // U+1F600. The extra step after it keeps the low half from being read again as a lone
      // surrogate.
      AppendUtf8(Result, 0x10000 + ((u - 0xD800) << 10) + (Unit(i + 1) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(Result, Utf8ReplacementCharacter);
    } else {
      AppendUtf8(Result, u);
    }
  }
  return Result;
}

// The extended form stores its leading 1 in this bit, where a double only implies it.
constexpr uint64_t SignificandTop = uint64_t(1) << 63;
constexpr int ExtendedBias = 16383;

}  // namespace


// The 52 fraction bits move up by 11 to sit just below the explicit leading bit, and the exponent
// is rebiased. 1.0 has exponent field 1023, so it becomes 16383 with significand 1 << 63. For zero
// both parts stay 0 and only the sign is carried over.
TExtended80 DoubleToExtended(double Value) {
  const uint64_t Bits = std::bit_cast<uint64_t>(Value);
  const uint16_t Sign = (Bits >> 63) ? 0x8000 : 0;
  const int Exponent = int((Bits >> 52) & 0x7FF);
  const uint64_t Fraction = Bits & ((uint64_t(1) << 52) - 1);
  uint64_t Significand = 0;
  int ExtendedExponent = 0;
  if (Exponent == 0x7FF) {
    ExtendedExponent = 0x7FFF;
    Significand = SignificandTop | (Fraction << 11);  // infinity, or a NaN keeping its payload
  } else if (Exponent == 0) {
    if (Fraction != 0) {  // subnormal: normal in the wider exponent
      // A subnormal is Fraction * 2^-1074. Shifting its highest set bit up to bit 63 lowers the
      // exponent by the same amount: Fraction 1 shifts by 63 and yields the unbiased exponent
      // -1074.
      const int Shift = std::countl_zero(Fraction);
      Significand = Fraction << Shift;
      ExtendedExponent = -1074 + 63 - Shift + ExtendedBias;
    }
  } else {
    Significand = (SignificandTop | (Fraction << 11));
    ExtendedExponent = Exponent - 1023 + ExtendedBias;
  }
  TExtended80 Result{};
  for (int i = 0; i < 8; ++i) Result[i] = uint8_t(Significand >> (8 * i));
  const uint16_t Top = Sign | uint16_t(ExtendedExponent);
  Result[8] = uint8_t(Top);
  Result[9] = uint8_t(Top >> 8);
  return Result;
}

double ExtendedToDouble(const TExtended80& Value) {
  uint64_t Significand = 0;
  for (int i = 0; i < 8; ++i) Significand |= uint64_t(Value[i]) << (8 * i);
  const uint16_t Top = uint16_t(Value[8] | (Value[9] << 8));
  const uint64_t Sign = uint64_t(Top >> 15) << 63;
  const int Exponent = Top & 0x7FFF;
  if (Exponent == 0x7FFF) {
    const uint64_t Fraction = Significand & ~SignificandTop;
    if (Fraction == 0) return std::bit_cast<double>(Sign | (uint64_t(0x7FF) << 52));
    // Setting the top fraction bit keeps the result a NaN even when the 11 payload bits shifted
    // out were the only ones set; without it the pattern would be an infinity.
    return std::bit_cast<double>(Sign | (uint64_t(0x7FF) << 52) | (uint64_t(1) << 51) | (Fraction >> 11));
  }
  // A zero significand is a signed zero whatever the exponent says. It must leave here, because
  // the normalising shift below would otherwise be by 64, which is undefined.
  if (Significand == 0) return std::bit_cast<double>(Sign);
  // Value = Significand * 2^Power; exponent 0 (denormal and pseudo-denormal) counts as 1, and an
  // integer bit that is clear (unnormal) is simply normalised away.
  int Power = (Exponent == 0 ? 1 : Exponent) - ExtendedBias - 63;
  const int Shift = std::countl_zero(Significand);
  Significand <<= Shift;
  Power -= Shift;
  const int Unbiased = Power + 63;  // value = 1.f * 2^Unbiased
  if (Unbiased > 1023) return std::bit_cast<double>(Sign | (uint64_t(0x7FF) << 52));

  // Keep the top bits that fit, rounding the dropped ones to nearest, ties to even. Normal doubles
  // keep 53 bits; subnormals keep fewer, counted from 2^-1074.
  const int Drop = Unbiased >= -1022 ? 11 : -1074 - Power;
  // From 65 dropped bits on, the value lies below half the smallest subnormal, so it rounds to
  // zero. Exactly 64 still needs rounding, but a shift by 64 is undefined; hence the special cases
  // below, where the whole significand is the remainder.
  if (Drop >= 65) return std::bit_cast<double>(Sign);
  uint64_t Kept = Drop == 64 ? 0 : Significand >> Drop;
  const uint64_t Rest = Drop == 64 ? Significand : Significand & ((uint64_t(1) << Drop) - 1);
  const uint64_t Half = uint64_t(1) << (Drop - 1);
  if (Rest > Half || (Rest == Half && (Kept & 1))) ++Kept;
  if (Unbiased >= -1022) {
    int Biased = Unbiased + 1023;
    // Rounding up 53 one bits carries into a 54th. Halving restores the width and the exponent
    // takes the carry, which can push the largest values over into infinity just below.
    if (Kept == (uint64_t(1) << 53)) {
      Kept >>= 1;
      ++Biased;
    }
    if (Biased >= 0x7FF) return std::bit_cast<double>(Sign | (uint64_t(0x7FF) << 52));
    return std::bit_cast<double>(Sign | (uint64_t(Biased) << 52) | (Kept & ((uint64_t(1) << 52) - 1)));
  }
  // A subnormal that rounds up to 2^52 units is the smallest normal; the bit layout says so by itself.
  return std::bit_cast<double>(Sign | Kept);
}

// --- TWriter

void TWriter::WriteSignature() { WriteBytes(PresetStreamSignature.data(), PresetStreamSignature.size()); }

void TWriter::WriteValue(TValueType Value) {
  const uint8_t Tag = Value;
  WriteBytes(&Tag, 1);
}

void TWriter::WriteUInt32(uint32_t Value) {
  const uint8_t Bytes[4] = {uint8_t(Value), uint8_t(Value >> 8), uint8_t(Value >> 16), uint8_t(Value >> 24)};
  WriteBytes(Bytes, 4);
}

// 127 takes two bytes with its tag, 128 takes three, and 40000 takes five. The unsigned casts keep
// the two's complement bits, which the reader sign-extends again.
void TWriter::WriteInteger(int32_t Value) {
  if (Value >= -128 && Value <= 127) {
    WriteValue(vaInt8);
    const uint8_t Byte = uint8_t(Value);
    WriteBytes(&Byte, 1);
  } else if (Value >= -32768 && Value <= 32767) {
    WriteValue(vaInt16);
    const uint16_t Word = uint16_t(Value);
    const uint8_t Bytes[2] = {uint8_t(Word), uint8_t(Word >> 8)};
    WriteBytes(Bytes, 2);
  } else {
    WriteValue(vaInt32);
    WriteUInt32(uint32_t(Value));
  }
}

void TWriter::WriteFloat(double Value) {
  WriteValue(vaExtended);
  const TExtended80 Bytes = DoubleToExtended(Value);
  WriteBytes(Bytes.data(), Bytes.size());
}

namespace {
// What choosing a string's form needs, in one pass over the text and without a copy of it.
struct TStringMeasure {
  std::size_t Utf8Bytes = 0;  // of the text with every ill-formed sequence made U+FFFD
  std::size_t Units = 0;      // UTF-16 code units
  bool Ascii = true;
  bool WellFormed = true;
};

// ASCII counts one byte and one unit per character. The run has already consumed it, so the
// smallest size left for a decoded character is two bytes; code points from 0x10000 up take four
// bytes and a surrogate pair.
TStringMeasure Measure(std::string_view Value) {
  TStringMeasure m;
  for (std::size_t i = 0; i < Value.size();) {
    const std::size_t run = AsciiRunEnd(Value, i);
    m.Utf8Bytes += run - i;
    m.Units += run - i;
    if (run == Value.size()) break;
    const TUtf8Char c = Utf8DecodeAt(Value, run);
    m.Ascii = false;
    m.WellFormed = m.WellFormed && c.Valid;
    m.Utf8Bytes += c.CodePoint < 0x800 ? 2 : c.CodePoint < 0x10000 ? 3 : 4;
    m.Units += c.CodePoint < 0x10000 ? 1 : 2;
    i = run + c.Length;
  }
  return m;
}
}  // namespace

// "abc" is 3 bytes against 6 and goes out as vaString; "é" is 2 against 2 and goes out as UTF-16;
// "aé" is 3 against 4 and goes out as UTF-8. The unit count never exceeds the byte count, so the
// one length check covers both.
void TWriter::WriteString(std::string_view Value) {
  const TStringMeasure m = Measure(Value);
  // The length fields hold 32 bits.
  if (m.Utf8Bytes > UINT32_MAX) throw EStreamError("String too long for the stream");
  if (m.Utf8Bytes >= 2 * m.Units) {
    WriteValue(vaWString);
    WriteUInt32(uint32_t(m.Units));
    // Encoded a few kilobytes at a time: no second copy of a long text.
    uint8_t buffer[4096];
    std::size_t n = 0;
    auto unit = [&](char32_t u) {
      if (n + 2 > sizeof buffer) {
        WriteBytes(buffer, n);
        n = 0;
      }
      buffer[n++] = uint8_t(u);
      buffer[n++] = uint8_t(u >> 8);
    };
    for (std::size_t i = 0; i < Value.size();) {
      const TUtf8Char c = Utf8DecodeAt(Value, i);
      if (c.CodePoint >= 0x10000) {
        // The reverse of the reader's joining: U+1F600 leaves 0xF600, whose upper and lower ten
        // bits give D83D and DE00.
        unit(0xD800 + ((c.CodePoint - 0x10000) >> 10));
        unit(0xDC00 + ((c.CodePoint - 0x10000) & 0x3FF));
      } else {
        unit(c.CodePoint);
      }
      i += c.Length;
    }
    WriteBytes(buffer, n);
    return;
  }
  // The one-byte length reaches 255, so ASCII of 256 bytes or more needs vaLString.
  if (!m.Ascii || m.Utf8Bytes >= 256) {
    WriteValue(m.Ascii ? vaLString : vaUTF8String);
    WriteUInt32(uint32_t(m.Utf8Bytes));
  } else {
    WriteValue(vaString);
    const uint8_t Length = uint8_t(m.Utf8Bytes);
    WriteBytes(&Length, 1);
  }
  // Well-formed text, as notes are, goes in as it is.
  if (m.WellFormed) {
    WriteBytes(Value.data(), Value.size());
  } else {
    // The length is already in the stream, so this text must have exactly the size that Measure
    // counted; otherwise the values after it would be read from the wrong place.
    const std::string Sanitized = Utf8Sanitized(Value);
    WriteBytes(Sanitized.data(), Sanitized.size());
  }
}

// --- TReader

const uint8_t* TReader::Data() const { return FStream ? FStream->Memory() : FBytes.data(); }
std::size_t TReader::Size() const { return FStream ? FStream->Size() : FBytes.size(); }
std::size_t TReader::Position() const { return FStream ? FStream->Position() : FPosition; }

// A stream position beyond the end counts as nothing left, where a plain unsigned subtraction
// would wrap to a huge number.
std::size_t TReader::Remaining() const { return Position() < Size() ? Size() - Position() : 0; }

// The check precedes the move, so a short stream leaves the position where it was. The returned
// pointer refers to the source bytes themselves, not to a copy.
const uint8_t* TReader::Take(std::size_t Count) {
  if (Count > Remaining()) throw EReadError(SReadError);
  const std::size_t Start = Position();
  if (FStream)
    FStream->SetPosition(Start + Count);
  else
    FPosition = Start + Count;
  return Data() + Start;
}

uint32_t TReader::ReadUInt32() {
  const uint8_t* b = Take(4);
  return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

void TReader::ReadSignature() {
  const uint8_t* b = Take(PresetStreamSignature.size());
  if (std::memcmp(b, PresetStreamSignature.data(), PresetStreamSignature.size()) != 0) throw EReadError(SInvalidImage);
}

// Any byte value may come back here, including ones that are no known tag; callers turn those away
// in their default branches.
TValueType TReader::NextValue() {
  if (Remaining() == 0) throw EReadError(SReadError);
  return TValueType(Data()[Position()]);
}

TValueType TReader::ReadValue() { return TValueType(*Take(1)); }

// The tag is consumed before it is compared, so after a mismatch the position is already past it.
void TReader::CheckValue(TValueType Expected) {
  if (ReadValue() != Expected) throw EReadError(SInvalidPropertyValue);
}

int32_t TReader::ReadInteger() {
  switch (ReadValue()) {
    case vaInt8:
      // The signed casts extend the sign: byte 0xFF reads as -1, not 255.
      return int8_t(*Take(1));
    case vaInt16: {
      const uint8_t* b = Take(2);
      return int16_t(uint16_t(b[0] | (b[1] << 8)));
    }
    case vaInt32:
      return int32_t(ReadUInt32());
    default:
      throw EReadError(SInvalidPropertyValue);
  }
}

// The tag is only peeked at, so that an integer form can be handed to ReadInteger with its tag
// still unread. Tags that fit neither are refused there.
double TReader::ReadFloat() {
  switch (NextValue()) {
    case vaExtended: {
      ReadValue();
      TExtended80 Bytes;
      std::memcpy(Bytes.data(), Take(Bytes.size()), Bytes.size());
      return ExtendedToDouble(Bytes);
    }
    case vaDouble: {
      ReadValue();
      uint64_t Bits = 0;
      const uint8_t* b = Take(8);
      for (int i = 0; i < 8; ++i) Bits |= uint64_t(b[i]) << (8 * i);
      return std::bit_cast<double>(Bits);
    }
    case vaInt64: {
      ReadValue();
      uint64_t Bits = 0;
      const uint8_t* b = Take(8);
      for (int i = 0; i < 8; ++i) Bits |= uint64_t(b[i]) << (8 * i);
      // Integers beyond 2^53 in magnitude may be rounded, since a double has 53 significant bits.
      return double(int64_t(Bits));
    }
    default:
      return ReadInteger();
  }
}

bool TReader::ReadBoolean() {
  switch (ReadValue()) {
    case vaTrue:
      return true;
    case vaFalse:
      return false;
    default:
      throw EReadError(SInvalidPropertyValue);
  }
}

std::string TReader::ReadString() {
  switch (ReadValue()) {
    case vaString: {
      const std::size_t Length = *Take(1);
      return SingleByteToUtf8(Take(Length), Length);
    }
    case vaLString: {
      const std::size_t Length = ReadUInt32();
      return SingleByteToUtf8(Take(Length), Length);
    }
    case vaWString: {
      // A count in code units can never make an odd byte count; a cut last unit is a short stream.
      const uint64_t Units = ReadUInt32();
      return Utf16ToUtf8(Take(std::size_t(2 * Units)), std::size_t(Units));
    }
    case vaUTF8String: {
      const std::size_t Length = ReadUInt32();
      const uint8_t* Bytes = Take(Length);
      return Utf8Sanitized(std::string_view(reinterpret_cast<const char*>(Bytes), Length));
    }
    default:
      throw EReadError(SInvalidPropertyValue);
  }
}

// Depth counts the lists still open. A plain value leaves it at 0 and ends the loop after one
// round; vaList, an integer, vaNull runs it 1, 1, 0.
void TReader::SkipValue() {
  std::size_t Depth = 0;
  do {
    switch (NextValue()) {
      case vaList:
        ReadValue();
        ++Depth;
        break;
      case vaNull:
        if (Depth == 0) throw EReadError(SInvalidPropertyValue);  // a list's end where a value belongs
        ReadValue();
        --Depth;
        break;
      case vaFalse:
      case vaTrue:
        ReadBoolean();
        break;
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaExtended:
      case vaDouble:
      case vaInt64:
        // ReadFloat accepts every numeric tag listed here, so one call consumes the right number
        // of bytes for each.
        ReadFloat();
        break;
      default:
        ReadString();  // which also turns away every other tag
        break;
    }
  } while (Depth > 0);
}
