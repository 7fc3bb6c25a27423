// The other process of the clipboard test: "paste FORMAT" prints the payload of the binary
// clipboard in that format as hex (or "none"); "copy FORMAT HEX MS" copies the bytes and serves
// the clipboard for MS milliseconds; "paste-text -" prints the clipboard's text and
// "copy-text TEXT MS" copies a text and serves it.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/BinClipboard.h"
#include "editor/bkEditorServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/x11/X11Backend.h"

static void Serve(int Ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (std::chrono::steady_clock::now() < end) {
    Application().ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int main(int argc, char** argv) {
  if (argc < 3 || !InstallX11Backend()) return 2;
  InstallEditorServices();
  TBinClipboard clip;
  clip.SetFormatName(argv[2]);
  const std::string command = argv[1];
  try {
    if (command == "paste") {
      TMemoryStream s;
      if (!clip.Paste(s)) {
        std::puts("none");
        return 0;
      }
      for (uint8_t b : s.Bytes()) std::printf("%02x", b);
      std::puts("");
      return 0;
    }
    if (command == "paste-text") {
      std::printf("text:%s\n", Clipboard().AsText().c_str());
      return 0;
    }
    if (command == "copy-text" && argc == 4) {
      Clipboard().SetAsText(argv[2]);
      std::puts("copied");
      std::fflush(stdout);
      Serve(std::stoi(argv[3]));
      return 0;
    }
    if (command == "copy" && argc == 5) {
      const std::string hex = argv[3];
      TMemoryStream s;
      for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const uint8_t b = uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16));
        s.Write(&b, 1);
      }
      clip.Copy(s);
      std::puts("copied");
      std::fflush(stdout);
      Serve(std::stoi(argv[4]));
      return 0;
    }
  } catch (const std::exception& e) {
    std::printf("error %s\n", e.what());
    return 1;
  }
  return 2;
}
