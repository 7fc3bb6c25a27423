#pragma once
// A binary stream on the clipboard under a format known by name, so that instances of a plug-in
// in any host exchange it (the editor's "Copy Preset" and "Paste Preset"). The data is one block:
// a 32-bit little-endian byte count L, then the L bytes of the stream; anything after them is
// ignored.
//
// The core reaches the clipboard through IClipboardService, which the window side installs; until
// then a clipboard of the process's own stands in, so the core builds and runs without a window.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/MemoryStream.h"

class EBinClipboardError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IClipboardService {
 public:
  virtual ~IClipboardService() = default;
  virtual bool HasFormat(const std::string& Format) = 0;
  // False when the clipboard holds nothing in the format.
  virtual bool GetData(const std::string& Format, std::vector<uint8_t>& Data) = 0;
  // Replaces the whole clipboard content by Data in the format; raises when the clipboard refuses.
  virtual void SetData(const std::string& Format, const std::vector<uint8_t>& Data) = 0;
};

// The service in use: the one installed, else the process's own stand-in. The installed object
// must live as long as the library (nullptr goes back to the stand-in).
IClipboardService& ClipboardService();
void SetClipboardService(IClipboardService* Service);

class TBinClipboard {
 public:
  const std::string& FormatName() const { return FFormatName; }
  void SetFormatName(const std::string& Value) { FFormatName = Value; }

  bool HasFormat() const;
  // Puts the whole of Stream on the clipboard; Stream's position is at its end afterwards.
  // Raises EBinClipboardError when the clipboard does not take it.
  void Copy(TMemoryStream& Stream) const;
  // False when the clipboard holds nothing in the format (Stream untouched); true once Stream
  // holds the payload, at position 0. Raises EBinClipboardError on invalid data, leaving Stream
  // as it was.
  bool Paste(TMemoryStream& Stream) const;

 private:
  std::string FFormatName;
};
