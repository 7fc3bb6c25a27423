#pragma once
// The content of the small files the plug-ins keep (presets, settings), read without ever waiting
// on what is not a plain file, and written so that neither a reader nor a crash half way ever
// leaves half a file in its place.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/MemoryStream.h"

// Raised when there is no entry of that name at all (a dangling link is an entry that cannot be
// read, not a missing file).
class EFileMissing : public EFOpenError {
public:
  using EFOpenError::EFOpenError;
};

// A regular file (links followed) of at most MaxSize bytes, open for reading. It is opened
// without blocking and checked after opening, so a FIFO, a device or a folder by that name is
// turned away at once, as is a file larger than the limit, before anything is allocated.
// Raises EFileMissing or EFOpenError with a message that names the file.
class TFileReader {
public:
  TFileReader(const std::string& FileName, std::size_t MaxSize);
  ~TFileReader();
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;

  // The size found when the file was opened.
  std::size_t Size() const { return FSize; }
  // Reads Count bytes from where the last read ended; raises EFOpenError when they do not come.
  void ReadBuffer(void* Buffer, std::size_t Count);
  // Everything from where the last read ended up to the size found at opening.
  std::vector<std::uint8_t> ReadRest();

private:
  std::string FFileName;
  int FFd = -1;
  std::size_t FSize = 0;
  std::size_t FRead = 0;
};

// Replaces FileName's content: written to a temporary file beside it, flushed to the disk and
// renamed over it, so the old file stays whole until the new one is. A file name that is a
// symbolic link stays one: its target is what gets replaced. Our own temporary files that a
// process no longer running left in that folder are removed first. Answers 0, or the error
// number of the step that failed (no temporary file is left then).
int ReplaceFileContent(const std::string& FileName, const void* Data, std::size_t Size);

// Removes the temporary files ReplaceFileContent leaves when a process ends half way ("<name>.tmp"
// followed by the process id, "_" and a counter, or the process id alone) of the files named like
// FileName's extension in its folder, for every process id that no longer runs.
void RemoveStaleTemporaryFiles(const std::string& FileName);
