/*
 * Pins the byte layout of a memory stream chunk: the characters mmst, a 32-bit little-endian
 * payload length, then the payload itself. Writing is compared with literal bytes, while reading
 * goes through a source stream, a byte vector and a file. A load that throws must leave the
 * payload the chunk already held.
 */
#include "core/bkMemoryStreamChunk.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScratchFolder.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Cat(Bytes A, const Bytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

const Bytes Payload = {0x54, 0x50, 0x46, 0x30, 0x01, 0x00};
}  // namespace

TEST(MemoryStreamChunk, WritesNameLengthAndPayload) {
  TMemoryStreamChunk Chunk;
  Chunk.MemoryStream().Assign(Payload);
  Chunk.MemoryStream().SetPosition(3);  // the whole payload goes out wherever its position is
  EXPECT_EQ(Chunk.SaveToBytes(), Cat({0x6D, 0x6D, 0x73, 0x74, 0x06, 0x00, 0x00, 0x00}, Payload));

  TMemoryStreamChunk Empty;
  EXPECT_EQ(Empty.SaveToBytes(), (Bytes{0x6D, 0x6D, 0x73, 0x74, 0, 0, 0, 0}));
}

TEST(MemoryStreamChunk, ReadsExactlyThePayloadAndLeavesWhatFollows) {
  TMemoryStream Source;
  Source.Assign(Cat(Cat({'m', 'm', 's', 't', 0x06, 0, 0, 0}, Payload), {0xAA, 0xBB}));
  TMemoryStreamChunk Chunk;
  Chunk.LoadFromStream(Source);
  EXPECT_EQ(Chunk.MemoryStream().Bytes(), Payload);
  EXPECT_EQ(Chunk.MemoryStream().Position(), 0u);
  // Eight header bytes plus six of payload make 14, so AA BB stay unread for whatever reads the
  // source next.
  EXPECT_EQ(Source.Position(), 14u);
}

TEST(MemoryStreamChunk, RejectsBadContainersAndKeepsItsPayload) {
  const struct {
    const char* What;
    Bytes Data;
  } Cases[] = {
      {"empty", {}},
      {"short header", {'m', 'm', 's', 't', 0x01, 0}},
      {"other name", Cat({'m', 'm', 's', 'x', 0x06, 0, 0, 0}, Payload)},
      {"length beyond the bytes", Cat({'m', 'm', 's', 't', 0x07, 0, 0, 0}, Payload)},
      {"huge length", {'m', 'm', 's', 't', 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.What);
    TMemoryStreamChunk Chunk;
    // The chunk holds a payload before the load, so a load that stored anything ahead of its
    // checks would show. One case claims 7 bytes where 6 follow.
    Chunk.MemoryStream().Assign(Payload);
    EXPECT_THROW(Chunk.LoadFromBytes(c.Data), EChunkError);
    EXPECT_EQ(Chunk.MemoryStream().Bytes(), Payload);
  }
}

TEST(MemoryStreamChunk, FileRoundTrip) {
  const std::string Tmp = ScratchFolder().string();
  const std::string File = Tmp + "/chunk.brisklowp";
  TMemoryStreamChunk Out;
  Out.MemoryStream().Assign(Payload);
  Out.SaveToFile(File);
  TMemoryStreamChunk In;
  In.LoadFromFile(File, 1 << 20);
  EXPECT_EQ(In.MemoryStream().Bytes(), Payload);
  EXPECT_THROW(In.LoadFromFile(Tmp + "/missing.brisklowp", 1 << 20), EFOpenError);
}
