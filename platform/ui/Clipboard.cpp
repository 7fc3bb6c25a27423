/*
 * Passes each clipboard call straight to the platform's UI backend. The shared object holds no
 * data of its own, so nothing here can go stale between calls.
 */
#include "platform/ui/Clipboard.h"

#include "platform/ui/UiBackend.h"

TClipboard& Clipboard() {
  // Created on the first call and shared by all callers from then on.
  static TClipboard clipboard;
  return clipboard;
}

std::string TClipboard::AsText() const { return UiBackend().ClipboardText(); }
bool TClipboard::HasText() const { return UiBackend().ClipboardHasText(); }
void TClipboard::SetAsText(const std::string& Text) { UiBackend().SetClipboardText(Text); }
bool TClipboard::HasFormat(const std::string& Format) const { return UiBackend().ClipboardHasFormat(Format); }
std::vector<uint8_t> TClipboard::GetAsBytes(const std::string& Format) const { return UiBackend().ClipboardData(Format); }
void TClipboard::SetAsBytes(const std::string& Format, const std::vector<uint8_t>& Data) {
  UiBackend().SetClipboardData(Format, Data);
}
