/*
 * Puts a preset payload behind its eight-byte header and gets it back. Each way of reading passes
 * the same header check before the held payload is replaced, and each way of saving goes through
 * SaveToStream, which writes the header from the payload's current size and then the bytes.
 */
#include "core/bkMemoryStreamChunk.h"

#include <algorithm>
#include <cstring>

#include "platform/os/FileContent.h"

std::size_t TMemoryStreamChunk::PayloadLength(const uint8_t* Header, std::size_t Available) {
  // The size test comes first, so the name and length bytes are there to be read.
  if (Available < HeaderSize) throw EChunkError("Stream read error");
  if (std::memcmp(Header, ChunkName.data(), ChunkName.size()) != 0) throw EChunkError("Invalid chunk name");
  // Bytes 2C 01 00 00 mean 44 + 256 = 300, so at least 308 bytes must be available.
  const std::size_t Length = std::size_t(Header[4]) | (std::size_t(Header[5]) << 8) |
                             (std::size_t(Header[6]) << 16) | (std::size_t(Header[7]) << 24);
  // Subtracting cannot wrap, since Available is at least 8 here.
  if (Length > Available - HeaderSize) throw EChunkError("Stream read error");
  return Length;
}

void TMemoryStreamChunk::LoadFromStream(TMemoryStream& Stream) {
  // A position beyond the end is clamped, so it leaves 0 bytes and a read error instead of a
  // wrapped difference.
  const std::size_t Start = std::min(Stream.Position(), Stream.Size());
  const uint8_t* Header = Stream.Memory() + Start;
  const std::size_t Length = PayloadLength(Header, Stream.Size() - Start);
  FMemoryStream.Assign(Header + HeaderSize, Length);
  Stream.SetPosition(Start + HeaderSize + Length);
}

// The result is a view into Bytes and is valid no longer than they are.
std::span<const uint8_t> TMemoryStreamChunk::Payload(std::span<const uint8_t> Bytes) {
  return Bytes.subspan(HeaderSize, PayloadLength(Bytes.data(), Bytes.size()));
}

void TMemoryStreamChunk::LoadFromBytes(std::span<const uint8_t> Bytes) {
  // Straight from the bytes: long notes are not copied once more on the way.
  const std::span<const uint8_t> payload = Payload(Bytes);
  FMemoryStream.Assign(payload.data(), payload.size());
}

void TMemoryStreamChunk::LoadFromFile(const std::string& FileName, std::size_t MaxSize) {
  TFileReader Reader(FileName, MaxSize);
  uint8_t Header[HeaderSize] = {};
  // A shorter file leaves the header zeroed; PayloadLength then throws on the size alone.
  if (Reader.Size() >= HeaderSize) Reader.ReadBuffer(Header, HeaderSize);
  const std::size_t Length = PayloadLength(Header, Reader.Size());
  std::vector<uint8_t> Payload(Length);
  Reader.ReadBuffer(Payload.data(), Length);
  FMemoryStream.Assign(Payload);
}

void TMemoryStreamChunk::WriteHeader(TMemoryStream& Stream, std::size_t PayloadLength) {
  if (PayloadLength > UINT32_MAX) throw EChunkError("Chunk too large");
  const uint32_t Length = uint32_t(PayloadLength);
  const uint8_t Header[HeaderSize] = {ChunkName[0], ChunkName[1], ChunkName[2], ChunkName[3],
                                      uint8_t(Length), uint8_t(Length >> 8), uint8_t(Length >> 16), uint8_t(Length >> 24)};
  Stream.WriteBuffer(Header, HeaderSize);
}

void TMemoryStreamChunk::SaveToStream(TMemoryStream& Stream) const {
  WriteHeader(Stream, FMemoryStream.Size());
  Stream.WriteBuffer(FMemoryStream.Memory(), FMemoryStream.Size());
}

std::vector<uint8_t> TMemoryStreamChunk::SaveToBytes() const {
  TMemoryStream Stream;
  Stream.Reserve(HeaderSize + FMemoryStream.Size());
  SaveToStream(Stream);
  return Stream.TakeBytes();
}

void TMemoryStreamChunk::SaveToFile(const std::string& FileName) const {
  TMemoryStream Stream;
  SaveToStream(Stream);
  Stream.SaveToFile(FileName);
}
