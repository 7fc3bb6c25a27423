#pragma once
// The "mmst" container around a preset stream, as host chunks and preset files hold it:
// the four ASCII bytes "mmst", the payload length (32-bit unsigned, little-endian), the payload.
// Nothing follows the payload.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/os/MemoryStream.h"

// A container that cannot be read: another name, or fewer payload bytes than its length says.
class EChunkError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class TMemoryStreamChunk {
 public:
  static constexpr std::array<uint8_t, 4> ChunkName = {'m', 'm', 's', 't'};
  static constexpr std::size_t HeaderSize = 8;

  // The payload.
  TMemoryStream& MemoryStream() { return FMemoryStream; }
  const TMemoryStream& MemoryStream() const { return FMemoryStream; }

  // Reads a container from Stream's position: checks the name, then copies exactly the payload
  // into the memory stream, positioned at its start; bytes after it stay unread. The length is
  // checked against the bytes that remain before anything is copied; on an error the memory stream
  // keeps what it held.
  void LoadFromStream(TMemoryStream& Stream);
  void LoadFromBytes(std::span<const uint8_t> Bytes);
  // Reads a file that holds a container and nothing else: a regular file of at most MaxSize bytes
  // (EFOpenError otherwise, TFileReader) whose header is checked before the rest is read.
  void LoadFromFile(const std::string& FileName, std::size_t MaxSize);

  // The payload of the container Bytes hold, checked as LoadFromBytes checks it, in place.
  static std::span<const uint8_t> Payload(std::span<const uint8_t> Bytes);
  // Writes the header of a container of PayloadLength bytes at Stream's position.
  static void WriteHeader(TMemoryStream& Stream, std::size_t PayloadLength);

  // Writes name, payload size and the whole payload at Stream's position.
  void SaveToStream(TMemoryStream& Stream) const;
  std::vector<uint8_t> SaveToBytes() const;
  void SaveToFile(const std::string& FileName) const;

 private:
  // The payload length of the header at Header, checked against the Available bytes it starts.
  static std::size_t PayloadLength(const uint8_t* Header, std::size_t Available);

  TMemoryStream FMemoryStream;
};
