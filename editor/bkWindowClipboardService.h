#pragma once
// The binary clipboard's service on the window layer's clipboard (installed by InstallEditorServices).

#include "core/BinClipboard.h"

class TWindowClipboardService : public IClipboardService {
 public:
  bool HasFormat(const std::string& Format) override;
  bool GetData(const std::string& Format, std::vector<uint8_t>& Data) override;
  void SetData(const std::string& Format, const std::vector<uint8_t>& Data) override;
};

// The instance InstallEditorServices installs.
TWindowClipboardService& WindowClipboardService();
