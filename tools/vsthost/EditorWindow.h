// The X11 window the test host gives a plug-in for its editor, as a desktop host does: a
// top-level window whose id goes to effEditOpen, kept at the size the plug-in asks for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vsthost {

class EditorWindow {
 public:
  // Opens the display named by DISPLAY; nullptr when there is none.
  static std::unique_ptr<EditorWindow> Create(int width, int height);
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // The window id as effEditOpen takes it.
  void* Handle() const;
  void Resize(int width, int height);
  // Handles our own window's events and waits for the server, so that what the plug-in drew
  // has arrived.
  void Pump();
  // The user closed the window (through the window manager) since it was made.
  bool CloseRequested() const { return closeRequested_; }
  // Windows the plug-in placed inside ours.
  int ChildCount() const;
  // The window's pixels as 0xRRGGBB, inferiors included; -1 outside the window.
  int64_t Pixel(int x, int y) const;
  // Writes the window's content, inferiors included, as a PNG file.
  bool Snapshot(const std::string& path) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  struct Display;
  EditorWindow(std::unique_ptr<Display> display, int width, int height);
  std::unique_ptr<Display> display_;
  int width_, height_;
  bool closeRequested_ = false;
};

}  // namespace vsthost
