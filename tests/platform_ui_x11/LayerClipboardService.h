#pragma once
// The binary clipboard's service on the window layer's clipboard, as the editor side installs it.

#include "core/BinClipboard.h"
#include "platform/ui/Clipboard.h"

class TLayerClipboardService : public IClipboardService {
 public:
  bool HasFormat(const std::string& Format) override { return Clipboard().HasFormat(Format); }
  bool GetData(const std::string& Format, std::vector<uint8_t>& Data) override {
    Data = Clipboard().GetAsBytes(Format);
    return !Data.empty();
  }
  void SetData(const std::string& Format, const std::vector<uint8_t>& Data) override {
    Clipboard().SetAsBytes(Format, Data);
  }
};
