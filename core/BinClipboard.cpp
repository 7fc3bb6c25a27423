/*
 * Moves a memory stream to and from the clipboard as one block with its length in front, through
 * whichever service is installed. Without one, a store inside the process takes the block, so copy
 * and paste still work there. Paste checks the block before it touches the stream.
 */
#include "core/BinClipboard.h"

#include <limits>
#include <map>

namespace {

const char* const kNoMemory = "Error! No memory?";
const char* const kInvalidData = "Invalid data in Clipboard!";

class TProcessClipboard : public IClipboardService {
 public:
  bool HasFormat(const std::string& Format) override { return FData.count(Format) > 0; }
  bool GetData(const std::string& Format, std::vector<uint8_t>& Data) override {
    const auto it = FData.find(Format);
    if (it == FData.end()) return false;
    Data = it->second;
    return true;
  }
  void SetData(const std::string& Format, const std::vector<uint8_t>& Data) override {
    // Without this, an older block under another format name would still be found.
    FData.clear();
    FData[Format] = Data;
  }

 private:
  std::map<std::string, std::vector<uint8_t>> FData;
};

IClipboardService* gService = nullptr;

}  // namespace

IClipboardService& ClipboardService() {
  static TProcessClipboard standIn;
  return gService ? *gService : standIn;
}

void SetClipboardService(IClipboardService* Service) { gService = Service; }

bool TBinClipboard::HasFormat() const { return ClipboardService().HasFormat(FFormatName); }

void TBinClipboard::Copy(TMemoryStream& Stream) const {
  const size_t size = Stream.Size();
  // The count is a signed 32-bit number on the clipboard.
  if (size > size_t(std::numeric_limits<int32_t>::max()) - 4) throw EBinClipboardError(kNoMemory);
  std::vector<uint8_t> block(size + 4);
  const uint32_t l = uint32_t(size);
  // Low byte first: a size of 300 is stored as 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) block[size_t(i)] = uint8_t(l >> (8 * i));
  // Reading starts at the current position, so without the rewind a stream just written would give
  // too few bytes.
  Stream.SetPosition(0);
  if (Stream.Read(block.data() + 4, size) != size) throw EBinClipboardError(kNoMemory);
  ClipboardService().SetData(FFormatName, block);
  // A clipboard that was emptied but did not take the block must not pass for a copy.
  if (!ClipboardService().HasFormat(FFormatName)) throw EBinClipboardError(kNoMemory);
}

bool TBinClipboard::Paste(TMemoryStream& Stream) const {
  IClipboardService& service = ClipboardService();
  if (!service.HasFormat(FFormatName)) return false;
  std::vector<uint8_t> block;
  // The format was reported just before, so failing to get its data is an error, not an empty
  // clipboard.
  if (!service.GetData(FFormatName, block)) throw EBinClipboardError(kNoMemory);
  const size_t n = block.size();
  // Must precede the count check, where the unsigned n - 4 would wrap. A block of 10 bytes allows
  // a count of up to 6.
  if (n < 4) throw EBinClipboardError(kInvalidData);
  const uint32_t l = uint32_t(block[0]) | uint32_t(block[1]) << 8 | uint32_t(block[2]) << 16 | uint32_t(block[3]) << 24;
  // Compared without adding to L, which would overflow for counts near 2^31 (or that are negative).
  if (l > uint32_t(std::numeric_limits<int32_t>::max()) || l > n - 4) throw EBinClipboardError(kInvalidData);
  Stream.SetSize(l);
  Stream.SetPosition(0);
  Stream.Write(block.data() + 4, l);
  Stream.SetPosition(0);
  return true;
}
