/*
 * Hands the core's clipboard calls to the window layer's clipboard, with the format name and the
 * bytes passed on unchanged.
 */
#include "editor/bkWindowClipboardService.h"

#include "platform/ui/Clipboard.h"

bool TWindowClipboardService::HasFormat(const std::string& Format) { return Clipboard().HasFormat(Format); }

bool TWindowClipboardService::GetData(const std::string& Format, std::vector<uint8_t>& Data) {
  // When the format is absent, Data keeps whatever the caller had in it.
  if (!Clipboard().HasFormat(Format)) return false;
  Data = Clipboard().GetAsBytes(Format);
  return true;
}

void TWindowClipboardService::SetData(const std::string& Format, const std::vector<uint8_t>& Data) {
  Clipboard().SetAsBytes(Format, Data);
}

TWindowClipboardService& WindowClipboardService() {
  static TWindowClipboardService instance;
  return instance;
}
