#include "notepad/bkNotesPayload.h"

#include "core/bkMemoryStreamChunk.h"
#include "core/bkPresetStream.h"

std::vector<uint8_t> NotesChunk(std::string_view Notes) {
  constexpr std::size_t header = TMemoryStreamChunk::HeaderSize;
  TMemoryStream stream;
  // The signature, the list's tags and the string's tag and length around the notes' bytes: the
  // size of every form but text that is not valid UTF-8 (which grows once).
  constexpr std::size_t around = PresetStreamSignature.size() + 2 + 5;
  stream.Reserve(header + around + Notes.size());
  stream.SetSize(header);
  stream.SetPosition(header);
  TWriter writer(stream);
  writer.WriteSignature();
  writer.WriteListBegin();
  writer.WriteString(Notes);
  writer.WriteListEnd();
  const std::size_t payload = stream.Size() - header;
  stream.SetPosition(0);
  TMemoryStreamChunk::WriteHeader(stream, payload);
  return stream.TakeBytes();
}

std::string ReadNotes(std::span<const uint8_t> ChunkBytes) {
  // A container header without payload, or nothing at all, holds no notes.
  if (ChunkBytes.size() <= TMemoryStreamChunk::HeaderSize) return {};
  try {
    TReader reader(TMemoryStreamChunk::Payload(ChunkBytes));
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
