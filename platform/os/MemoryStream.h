#pragma once
// A growable in-memory byte stream with a read/write position, the class library's memory stream.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class EStreamError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Raised when a file cannot be opened for reading or writing.
class EFOpenError : public EStreamError {
public:
  using EStreamError::EStreamError;
};

class TMemoryStream {
public:
  enum TSeekOrigin { soBeginning, soCurrent, soEnd };

  std::size_t Size() const { return FData.size(); }
  // Growing fills with zero bytes; the position is kept but never left past the end.
  void SetSize(std::size_t NewSize);
  std::size_t Position() const { return FPosition; }
  // A position past the end is allowed; the next write fills the gap with zero bytes.
  void SetPosition(std::size_t NewPosition) { FPosition = NewPosition; }
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin);

  std::uint8_t* Memory() { return FData.data(); }
  const std::uint8_t* Memory() const { return FData.data(); }
  const std::vector<std::uint8_t>& Bytes() const { return FData; }
  // Hands the content over without a copy; the stream is left empty.
  std::vector<std::uint8_t> TakeBytes() {
    FPosition = 0;
    return std::move(FData);
  }

  // Empties the stream; the allocation is kept, so a stream reused on the audio thread stays allocation-free.
  void Clear();
  // Copies up to Count bytes from the position on; returns how many came.
  std::size_t Read(void* Buffer, std::size_t Count);
  // Writes at the position (overwriting, then growing) and moves the position past the bytes.
  std::size_t Write(const void* Buffer, std::size_t Count);
  void ReadBuffer(void* Buffer, std::size_t Count);  // raises EStreamError when fewer bytes remain
  void WriteBuffer(const void* Buffer, std::size_t Count) { Write(Buffer, Count); }
  // Replaces the whole content; the position goes to 0.
  void Assign(const std::uint8_t* Data, std::size_t Count);
  void Assign(const std::vector<std::uint8_t>& Data) { Assign(Data.data(), Data.size()); }
  void Reserve(std::size_t Capacity) { FData.reserve(Capacity); }

  // The whole file becomes the content, position 0; raises EFOpenError when it cannot be read, is
  // not a regular file or is larger than MaxSize (TFileReader).
  void LoadFromFile(const std::string& FileName, std::size_t MaxSize);
  // Replaces the file by the whole content (ReplaceFileContent); raises EFOpenError, naming the
  // file, when it cannot be written.
  void SaveToFile(const std::string& FileName) const;

private:
  std::vector<std::uint8_t> FData;
  std::size_t FPosition = 0;
};
