#pragma once
// The preset stream: the component-stream encoding that host chunks, preset files and the clipboard
// carry. A four-byte signature "TPF0", then values, each introduced by a one-byte tag; multi-byte
// numbers are little-endian. Strings are UTF-8 in memory; the UTF-16 and single-byte forms exist
// only here, at the stream.
//
// Every byte the reader takes comes from outside (a host, a file, the clipboard): each length is
// checked against the bytes that remain before anything is allocated, text that is not valid UTF-8
// or UTF-16 is replaced by U+FFFD, and every fault is an EReadError with the class library's message.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/MemoryStream.h"
#include "platform/os/Utf8.h"

// The reader takes strings made valid as Utf8Sanitized makes them (file names, which may hold any
// bytes, are shown so too).

// The tags of the encoding (ordinal = byte in the stream).
enum TValueType : uint8_t {
  vaNull = 0x00,  // end of list
  vaList = 0x01,
  vaInt8 = 0x02,
  vaInt16 = 0x03,
  vaInt32 = 0x04,
  vaExtended = 0x05,  // 80-bit extended precision
  vaString = 0x06,    // 1-byte length, single-byte characters
  vaIdent = 0x07,
  vaFalse = 0x08,
  vaTrue = 0x09,
  vaBinary = 0x0A,
  vaSet = 0x0B,
  vaLString = 0x0C,  // 4-byte length, single-byte characters
  vaNil = 0x0D,
  vaCollection = 0x0E,
  vaSingle = 0x0F,
  vaCurrency = 0x10,
  vaDate = 0x11,
  vaWString = 0x12,  // 4-byte count of UTF-16 code units, then UTF-16LE
  vaInt64 = 0x13,
  vaUTF8String = 0x14,  // 4-byte length in bytes, then UTF-8
  vaDouble = 0x15
};

inline constexpr std::array<uint8_t, 4> PresetStreamSignature = {'T', 'P', 'F', '0'};

// Messages of the reader's faults.
inline constexpr const char* SInvalidImage = "Invalid stream format";
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SReadError = "Stream read error";

class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// The 80-bit extended float of the stream: 8 bytes of significand (explicit integer bit), then the
// sign bit over a 15-bit exponent with bias 16383, little-endian. Converted bit by bit, so the result
// does not depend on what long double is on this machine.
using TExtended80 = std::array<uint8_t, 10>;
// Exact: every double (subnormals, infinities, NaN payloads' top bits) has an extended form.
TExtended80 DoubleToExtended(double Value);
// Rounded to nearest, ties to even; too large gives an infinity, too small a subnormal or zero.
double ExtendedToDouble(const TExtended80& Value);

// Writes values at the stream's position, moving it on.
class TWriter {
 public:
  explicit TWriter(TMemoryStream& Stream) : FStream(Stream) {}

  void WriteSignature();
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  // A collection is a tag of its own followed by its items, each a list; it ends with WriteListEnd.
  void WriteCollectionBegin() { WriteValue(vaCollection); }
  // The smallest of the 1-, 2- and 4-byte forms that holds Value.
  void WriteInteger(int32_t Value);
  void WriteFloat(double Value);
  void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
  // UTF-16 when that is not longer than the UTF-8 bytes (so also for the empty string), else UTF-8
  // when any byte is not ASCII, else the single-byte form. Invalid UTF-8 is written as U+FFFD.
  void WriteString(std::string_view Value);
  void WriteValue(TValueType Value);

 private:
  void WriteBytes(const void* Data, std::size_t Count) { FStream.WriteBuffer(Data, Count); }
  void WriteUInt32(uint32_t Value);

  TMemoryStream& FStream;
};

// Reads values from the stream's position, moving it on; a value that does not match raises EReadError
// and leaves the position wherever the fault was found.
class TReader {
 public:
  explicit TReader(TMemoryStream& Stream) : FStream(&Stream) {}
  // Reads Bytes where they are, without a copy; they stay alive and unchanged while it reads.
  explicit TReader(std::span<const uint8_t> Bytes) : FBytes(Bytes) {}

  void ReadSignature();  // SInvalidImage when the four bytes are not "TPF0"
  void ReadListBegin() { CheckValue(vaList); }
  void ReadListEnd() { CheckValue(vaNull); }
  void ReadCollectionBegin() { CheckValue(vaCollection); }
  // True when the next byte is the end-of-list code; the byte stays unread.
  bool EndOfList() { return NextValue() == vaNull; }
  // The next tag without taking it.
  TValueType NextValue();
  TValueType ReadValue();
  // Accepts the 1-, 2- and 4-byte integer forms.
  int32_t ReadInteger();
  // Accepts the extended form, an 8-byte double, an 8-byte integer and the integer forms.
  double ReadFloat();
  bool ReadBoolean();
  // Accepts the four string forms; the single-byte forms are read in the Windows-1252 code page.
  std::string ReadString();
  // Passes over one value of any kind the reader reads, a list with everything in it. Nesting is
  // counted, not recursed into, so a deep stream from outside cannot exhaust the stack.
  void SkipValue();

  std::size_t Remaining() const;

 private:
  void CheckValue(TValueType Expected);
  // Raises SReadError unless Count bytes remain; returns where they start and moves past them.
  const uint8_t* Take(std::size_t Count);
  uint32_t ReadUInt32();
  const uint8_t* Data() const;
  std::size_t Size() const;
  std::size_t Position() const;

  // The stream read from, whose position moves on; else the bytes and the position in them.
  TMemoryStream* FStream = nullptr;
  std::span<const uint8_t> FBytes;
  std::size_t FPosition = 0;
};
