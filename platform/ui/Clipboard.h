#pragma once
// The clipboard: text, and binary data under a registered format name.

#include <cstdint>
#include <string>
#include <vector>

class TClipboard {
 public:
  // The whole text, or empty when there is none or it could not be read whole.
  std::string AsText() const;
  bool HasText() const;
  void SetAsText(const std::string& Text);
  bool HasFormat(const std::string& Format) const;
  std::vector<uint8_t> GetAsBytes(const std::string& Format) const;
  void SetAsBytes(const std::string& Format, const std::vector<uint8_t>& Data);
};

TClipboard& Clipboard();
