/*
 * Keeps a byte vector and one position that reads and writes share. The position may stand past
 * the end, so Read and Write each deal with that case before they subtract it from the size. File
 * loading and saving move the whole content and leave opening and replacing the file to the
 * FileContent helpers.
 */
#include "platform/os/MemoryStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/FileContent.h"

void TMemoryStream::SetSize(std::size_t NewSize) {
  FData.resize(NewSize);
  if (FPosition > NewSize) FPosition = NewSize;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t Base = 0;
  if (Origin == soCurrent) Base = static_cast<std::int64_t>(FPosition);
  else if (Origin == soEnd) Base = static_cast<std::int64_t>(FData.size());
  std::int64_t Target = Base + Offset;
  // A target before the start is clamped: in 10 bytes, -3 from soEnd gives 7, while -12 gives 0.
  if (Target < 0) Target = 0;
  FPosition = static_cast<std::size_t>(Target);
  return Target;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

std::size_t TMemoryStream::Read(void* Buffer, std::size_t Count) {
  // Must come before the subtraction, which would wrap around for a position past the end.
  if (FPosition >= FData.size()) return 0;
  std::size_t Available = FData.size() - FPosition;
  if (Count > Available) Count = Available;
  if (Count > 0) std::memcpy(Buffer, FData.data() + FPosition, Count);
  FPosition += Count;
  return Count;
}

std::size_t TMemoryStream::Write(const void* Buffer, std::size_t Count) {
  if (Count == 0) return 0;
  const auto* bytes = static_cast<const std::uint8_t*>(Buffer);
  if (FPosition > FData.size()) FData.resize(FPosition);  // the gap is zero bytes
  // What is there is overwritten; the rest is appended, not zero-filled first (long notes).
  const std::size_t over = std::min(Count, FData.size() - FPosition);
  // With 10 bytes, position 8 and Count 5, two bytes are overwritten, three appended, and the
  // position ends at 13.
  if (over > 0) std::memcpy(FData.data() + FPosition, bytes, over);
  FData.insert(FData.end(), bytes + over, bytes + Count);
  FPosition += Count;
  return Count;
}

void TMemoryStream::ReadBuffer(void* Buffer, std::size_t Count) {
  // A short read has already copied what was left and moved the position to the end when this
  // raises.
  if (Read(Buffer, Count) != Count) throw EStreamError("Stream read error");
}

void TMemoryStream::Assign(const std::uint8_t* Data, std::size_t Count) {
  FData.assign(Data, Data + Count);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName, std::size_t MaxSize) {
  TFileReader Reader(FileName, MaxSize);
  FData = Reader.ReadRest();
  FPosition = 0;
}

void TMemoryStream::SaveToFile(const std::string& FileName) const {
  if (const int Err = ReplaceFileContent(FileName, FData.data(), FData.size()); Err != 0)
    throw EFOpenError("Cannot create file \"" + FileName + "\". " + std::strerror(Err));
}
