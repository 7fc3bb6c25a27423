// A clipboard owner that dies half way: "x11_dying_owner PIECES BYTES" takes the CLIPBOARD, prints
// "copied", answers a request for text with the incremental transfer, hands over PIECES pieces of
// BYTES bytes each ("x" and a newline every 64 bytes) and ends before the transfer does, as a
// program that crashes while another pastes from it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int pieces = std::atoi(argv[1]);
  const long bytes = std::atol(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  if (!d || pieces < 0 || bytes <= 0) return 2;
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom incr = XInternAtom(d, "INCR", False);
  XSetSelectionOwner(d, clipboard, w, CurrentTime);
  if (XGetSelectionOwner(d, clipboard) != w) return 1;
  std::puts("copied");
  std::fflush(stdout);
  std::string piece;
  for (long i = 0; i < bytes; ++i) piece += (i % 64 == 63) ? '\n' : 'x';
  Window reader = 0;
  Atom property = 0;
  int sent = 0;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == SelectionRequest && !reader) {
      const XSelectionRequestEvent& r = e.xselectionrequest;
      XSelectionEvent reply{};
      reply.type = SelectionNotify;
      reply.requestor = r.requestor;
      reply.selection = r.selection;
      reply.target = r.target;
      reply.time = r.time;
      if (r.target == utf8 && r.property) {
        reader = r.requestor;
        property = r.property;
        XSelectInput(d, reader, PropertyChangeMask);
        const long size = long(pieces + 1) * bytes;
        XChangeProperty(d, reader, property, incr, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
        reply.property = property;
      }
      XSendEvent(d, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
      XFlush(d);
    } else if (e.type == PropertyNotify && e.xproperty.window == reader && e.xproperty.atom == property &&
               e.xproperty.state == PropertyDelete) {
      if (sent == pieces) _exit(0);  // the connection closes with the process: the clipboard has no owner
      XChangeProperty(d, reader, property, utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(piece.data()), int(piece.size()));
      XFlush(d);
      ++sent;
    }
  }
}
