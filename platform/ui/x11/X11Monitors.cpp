/*
 * Monitors() builds the monitor list from the server's current state, on the backend's connection
 * and inside one error trap. It takes the rectangles from RandR, or the whole screen as a single
 * monitor when RandR yields none, and then narrows each work area by the desktop's root window
 * properties. The property helpers return an empty result on failure, so each missing answer falls
 * through to the next source or a default.
 */
#include "platform/ui/x11/X11Monitors.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/ui/x11/X11Internal.h"

#include <X11/extensions/Xrandr.h>

int XftDpiOf(const std::string& Resources) {
  std::istringstream in(Resources);
  for (std::string line; std::getline(in, line);) {
    const std::string key = "Xft.dpi:";
    // The key must start the line, and the first line that has it decides: an unusable value there
    // gives -1 without looking further.
    if (line.compare(0, key.size(), key) != 0) continue;
    const char* start = line.c_str() + key.size();
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    // Written as !(v > 0) so that NaN is refused too; the upper limit keeps infinity and huge
    // values away from the conversion to int.
    if (end == start || !(v > 0) || v > 10000) return -1;
    return int(std::lround(v));
  }
  return -1;
}

int PixelsPerInchOf(int Pixels, int Millimetres) {
  if (Millimetres <= 0 || Pixels <= 0) return -1;
  // 1920 pixels over 508 mm give 1920 * 25.4 / 508 = 96.
  return int(std::lround(Pixels * 25.4 / Millimetres));
}

namespace {
// A whole property of the root window as 32-bit items or bytes; empty when it is not there.
std::vector<long> LongProperty(Display* D, Atom Name, Atom Type) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> result;
  // Xlib hands 32-bit items over as an array of C longs, even where a long has 64 bits, hence the
  // cast to long. A property of another type comes back with no items.
  if (XGetWindowProperty(D, DefaultRootWindow(D), Name, 0, 1024, False, Type, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32)
    result.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data) XFree(data);
  return result;
}

std::string StringProperty(Display* D, Atom Name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string result;
  // The length is counted in 32-bit units, so this reads up to 4 MiB of text.
  if (XGetWindowProperty(D, DefaultRootWindow(D), Name, 0, 1 << 20, False, XA_STRING, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 8)
    result.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return result;
}

// Rectangles that do not meet give edges in reverse order, so the caller checks IsEmpty before
// using the result.
TRect Intersect(const TRect& A, const TRect& B) {
  return Rect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom));
}
}  // namespace

std::vector<TMonitorInfo> TX11Backend::Monitors() {
  std::vector<TMonitorInfo> list;
  Display* d = Open();
  if (!d) return list;
  {
    TX11ErrorTrap trap(d);
    // Read anew each time: the desktop may change its scaling while an editor is open.
    const int xft = XftDpiOf(StringProperty(d, XA_RESOURCE_MANAGER));
    int events = 0, errors = 0, major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5 on the server, so the version is checked before the call.
    if (XRRQueryExtension(d, &events, &errors) && XRRQueryVersion(d, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
      int n = 0;
      if (XRRMonitorInfo* m = XRRGetMonitors(d, DefaultRootWindow(d), True, &n)) {
        for (int i = 0; i < n; ++i) {
          TMonitorInfo info;
          info.Handle = uintptr_t(i + 1);
          info.BoundsRect = Bounds(m[i].x, m[i].y, m[i].width, m[i].height);
          info.Primary = m[i].primary != 0;
          // Xft.dpi applies to all monitors alike; without it each gets its own density, or -1
          // when its physical size is unknown.
          info.PixelsPerInch = xft > 0 ? xft : PixelsPerInchOf(m[i].width, m[i].mwidth);
          list.push_back(info);
        }
        XRRFreeMonitors(m);
      }
    }
    if (list.empty()) {
      const int s = DefaultScreen(d);
      TMonitorInfo info;
      info.Handle = 1;
      info.BoundsRect = Rect(0, 0, DisplayWidth(d, s), DisplayHeight(d, s));
      info.Primary = true;
      info.PixelsPerInch = xft > 0 ? xft : PixelsPerInchOf(DisplayWidth(d, s), DisplayWidthMM(d, s));
      list.push_back(info);
    }
    // The desktop's work area (the current desktop's, without panels) cut to each monitor.
    const std::vector<long> area = LongProperty(d, AtomOf("_NET_WORKAREA"), XA_CARDINAL);
    const std::vector<long> current = LongProperty(d, AtomOf("_NET_CURRENT_DESKTOP"), XA_CARDINAL);
    // A missing property means desktop 0, and a negative value is raised to 0 before it could turn
    // into a huge index.
    const size_t desk = current.empty() ? 0 : size_t(std::max(0L, current[0]));
    for (TMonitorInfo& info : list) {
      info.WorkareaRect = info.BoundsRect;
      // Each desktop has four numbers: x, y, width, height. Desktop 1 starts at index 4 and needs
      // at least 8 items; with fewer, the full bounds stay.
      if (area.size() >= (desk + 1) * 4) {
        const long* a = &area[desk * 4];
        const TRect r = Intersect(info.BoundsRect, Bounds(int(a[0]), int(a[1]), int(a[2]), int(a[3])));
        // A monitor that the work area does not touch keeps its full bounds instead of an empty
        // rectangle.
        if (!r.IsEmpty()) info.WorkareaRect = r;
      }
    }
  }
  return list;
}
