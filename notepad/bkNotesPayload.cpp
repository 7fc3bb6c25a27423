#include "notepad/bkNotesPayload.h"

#include "core/bkMemoryStreamChunk.h"
#include "core/bkPresetStream.h"

void WriteNotes(TMemoryStreamChunk& Chunk, std::string_view Notes) {
  TMemoryStream& stream = Chunk.MemoryStream();
  stream.Clear();
  TWriter writer(stream);
  writer.WriteSignature();
  writer.WriteListBegin();
  writer.WriteString(Notes);
  writer.WriteListEnd();
}

std::string ReadNotes(std::span<const uint8_t> ChunkBytes, TMemoryStreamChunk& Chunk) {
  // A container header without payload, or nothing at all, holds no notes.
  if (ChunkBytes.size() <= TMemoryStreamChunk::HeaderSize) return {};
  // The payload read is of no use once the notes are out: long notes are not kept twice.
  struct TRelease {
    TMemoryStreamChunk& Chunk;
    ~TRelease() { Chunk.MemoryStream() = TMemoryStream(); }
  } release{Chunk};
  try {
    Chunk.LoadFromBytes(ChunkBytes);
    TReader reader(Chunk.MemoryStream());
    reader.ReadSignature();
    reader.ReadListBegin();
    std::string notes = reader.ReadString();
    reader.ReadListEnd();
    return notes;
  } catch (...) {
    // Whatever is wrong with a chunk, the notes are simply empty.
    return {};
  }
}
