/*
 * Owns an X connection with one window on it and reads that window back as pixels. Create returns
 * only once the window is mapped, so Handle can go straight to a plug-in. Pump must be called
 * regularly, as it alone drains the event queue and notices a close request. Pixel and Snapshot
 * both go through ReadPixels, which takes its size from the width and height that Resize keeps in
 * step with the window.
 */
#include "tools/vsthost/EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <vector>

namespace vsthost {

// Hides the Xlib types from the header. The name shadows Xlib's own Display, which is therefore
// written ::Display here. The destructor copes with a half-built object and destroys the window
// before it closes the connection the window belongs to.
struct EditorWindow::Display {
  ::Display* x = nullptr;
  Window window = 0;
  Atom deleteWindow = 0;
  ~Display() {
    if (!x) return;
    if (window) XDestroyWindow(x, window);
    XCloseDisplay(x);
  }
};

namespace {

// Reads the whole window into 0xRRGGBB pixels; empty when the server gives no image.
std::vector<uint32_t> ReadPixels(::Display* x, Window window, int width, int height) {
  // Waits until the server has handled the requests sent so far on this connection, so they show
  // in the image.
  XSync(x, False);
  XImage* image = XGetImage(x, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  std::vector<uint32_t> pixels;
  if (!image) return pixels;
  pixels.resize(size_t(width) * size_t(height));
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const unsigned long p = XGetPixel(image, col, row);
      // Scales one colour channel to 0..255, whatever its width. With mask 0xF800 the shift is 11
      // and max is 31, so a raw 31 gives 255 and 16 gives 131. The test for an empty mask comes
      // first because the search for its lowest set bit would find none.
      auto channel = [&](unsigned long mask) {
        if (!mask) return 0u;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const unsigned long max = mask >> shift;
        return unsigned(((p & mask) >> shift) * 255 / max);
      };
      pixels[size_t(row) * size_t(width) + size_t(col)] =
          (channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) | channel(image->blue_mask);
    }
  XDestroyImage(image);
  return pixels;
}

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::Create(int width, int height) {
  auto display = std::make_unique<Display>();
  display->x = XOpenDisplay(nullptr);
  if (!display->x) return nullptr;
  // X refuses a window with a zero side, so a missing or negative size becomes one pixel.
  width = width > 0 ? width : 1;
  height = height > 0 ? height : 1;
  const int screen = DefaultScreen(display->x);
  display->window = XCreateSimpleWindow(display->x, RootWindow(display->x, screen), 0, 0,
                                        unsigned(width), unsigned(height), 0,
                                        BlackPixel(display->x, screen), BlackPixel(display->x, screen));
  XStoreName(display->x, display->window, "vsthost editor");
  // Closed by the window manager, the window only tells us, so the plug-in is closed properly.
  display->deleteWindow = XInternAtom(display->x, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display->x, display->window, &display->deleteWindow, 1);
  // StructureNotifyMask is what brings the MapNotify awaited below; without it that loop would
  // never end.
  XSelectInput(display->x, display->window, StructureNotifyMask | ExposureMask);
  XMapWindow(display->x, display->window);
  // Wait until the server has mapped it, so the plug-in embeds into a visible window.
  for (XEvent e;;) {
    XNextEvent(display->x, &e);
    if (e.type == MapNotify && e.xmap.window == display->window) break;
  }
  // The constructor is private, so make_unique cannot call it.
  return std::unique_ptr<EditorWindow>(new EditorWindow(std::move(display), width, height));
}

EditorWindow::EditorWindow(std::unique_ptr<Display> display, int width, int height)
    : display_(std::move(display)), width_(width), height_(height) {}

EditorWindow::~EditorWindow() = default;

void* EditorWindow::Handle() const {
  // The id itself travels as the pointer's value; there is nothing behind it to dereference.
  return reinterpret_cast<void*>(uintptr_t(display_->window));
}

void EditorWindow::Resize(int width, int height) {
  if (width < 1 || height < 1) return;
  width_ = width;
  height_ = height;
  XResizeWindow(display_->x, display_->window, unsigned(width), unsigned(height));
  XSync(display_->x, False);
}

void EditorWindow::Pump() {
  XSync(display_->x, False);
  while (XPending(display_->x)) {
    XEvent e;
    XNextEvent(display_->x, &e);
    // The window manager's close request carries the protocol atom in the first data word.
    if (e.type == ClientMessage && Atom(e.xclient.data.l[0]) == display_->deleteWindow) closeRequested_ = true;
  }
}

int EditorWindow::ChildCount() const {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  XSync(display_->x, False);
  if (!XQueryTree(display_->x, display_->window, &root, &parent, &children, &count)) return 0;
  // Only the count is wanted, but Xlib allocates the list and leaves it to the caller to free.
  if (children) XFree(children);
  return int(count);
}

int64_t EditorWindow::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  // Every call fetches the whole window, so reading many pixels this way is slow. When no image
  // comes back the answer is -1, as it is outside the window.
  const auto pixels = ReadPixels(display_->x, display_->window, width_, height_);
  return pixels.empty() ? -1 : int64_t(pixels[size_t(y) * size_t(width_) + size_t(x)]);
}

bool EditorWindow::Snapshot(const std::string& path) const {
  const auto pixels = ReadPixels(display_->x, display_->window, width_, height_);
  if (pixels.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;  // set between setjmp and a longjmp from libpng
  // With no error handler given, libpng reports a failure by jumping back to this setjmp, which
  // then returns non-zero. The block is skipped, ok stays false, and control still reaches the
  // cleanup below.
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width_), png_uint_32(height_), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width_) * 3);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const uint32_t p = pixels[size_t(y) * size_t(width_) + size_t(x)];
        // The casts keep the low eight bits, so 0x112233 is stored as 0x11, 0x22, 0x33.
        row[size_t(x) * 3] = png_byte(p >> 16);
        row[size_t(x) * 3 + 1] = png_byte(p >> 8);
        row[size_t(x) * 3 + 2] = png_byte(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // fclose stands first so that the file is closed even when ok is false; its result counts
  // because the last buffered bytes are written there.
  return std::fclose(file) == 0 && ok;
}

}  // namespace vsthost
