/*
 * Gives the X11 tests a display to run on and an outside view of what is shown there.
 * UsePrivateServer starts a virtual server and puts its name in DISPLAY, which the window manager
 * and each THostWindow read when they connect, so on a private server it has to run first.
 * THostWindow plays another program over a connection of its own: it owns a window, takes grabs,
 * and reads pixels, properties and focus back from the server. TX11EditorTest embeds a form in
 * such a window; ShowEditor records the error count that TearDown compares with.
 */
#include "tests/platform_ui_x11/X11TestHost.h"

#include "platform/ui/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <cairo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace {
// Zero while no manager runs: StartWindowManager starts one only then, and the exit handler has
// nothing to stop.
pid_t gManager = 0;

// The server goes by itself once its last client is gone (-terminate); the window manager is one.
void StopWindowManager() {
  if (!gManager) return;
  kill(gManager, SIGTERM);
  waitpid(gManager, nullptr, 0);
  gManager = 0;
}

// Quiet, and holding none of the test's output open.
bool Spawn(pid_t& Pid, std::vector<std::string> Args) {
  // The pointers lead into Args, taken by value so the strings are writable and outlive the spawn
  // call.
  std::vector<char*> argv;
  for (auto& a : Args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const bool ok = posix_spawnp(&Pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return ok;
}
}  // namespace

// The server picks a free display number itself and writes it to the pipe, so the read below also
// waits until it is ready. A "7" and a newline give ":7".
bool StartXvfb(pid_t& Server, std::string& Display, bool Terminate) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return false;
  int ready[2];
  if (pipe(ready) != 0) return false;
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp"};
  if (Terminate) args.push_back("-terminate");
  if (!Spawn(Server, args)) {
    close(ready[0]);
    close(ready[1]);
    return false;
  }
  // With our copy of the write end closed, a server that dies early ends the read with end of
  // file; otherwise the loop would block for good.
  close(ready[1]);
  std::string number;
  char c = 0;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty()) return false;
  Display = ":" + number;
  return true;
}

// Only success is remembered, so a failed start is tried again at the next call.
bool UsePrivateServer() {
  static bool started = false;
  if (started) return true;
  pid_t server = 0;
  std::string display;
  if (!StartXvfb(server, display, true)) return false;
  setenv("DISPLAY", display.c_str(), 1);
  started = true;
  return true;
}

bool StartWindowManager() {
  if (gManager) return true;
  if (std::system("command -v openbox >/dev/null 2>&1") != 0 || !UsePrivateServer()) return false;
  // The child takes DISPLAY from our environment, hence UsePrivateServer before it.
  if (!Spawn(gManager, {"openbox"})) return false;
  std::atexit(StopWindowManager);
  // Ready once it announces itself on the root window, and a moment more: windows mapped while
  // it still starts up can be lost.
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  bool ok = false;
  // At most 300 rounds of 10 ms, about 3 seconds.
  for (int i = 0; i < 300 && !ok; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property also answers Success, with a count of 0, so the count is what tells.
    ok = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType, &type, &format, &count,
                            &after, &data) == Success &&
         count == 1;
    if (data) XFree(data);
    if (!ok) usleep(10000);
  }
  XCloseDisplay(d);
  usleep(300000);
  return ok;
}

// Returns once the window is mapped. Without a server D stays null and no window is made; callers
// check Connected() before using the rest.
THostWindow::THostWindow(int X, int Y, int Width, int Height) {
  D = XOpenDisplay(nullptr);
  if (!D) return;
  W = XCreateSimpleWindow(D, DefaultRootWindow(D), X, Y, unsigned(Width), unsigned(Height), 0, 0, 0x202020);
  XSizeHints hints{};
  // Marks the position as asked for; a window manager may otherwise place the window as it likes.
  hints.flags = USPosition | PPosition;
  hints.x = X;
  hints.y = Y;
  XSetWMNormalHints(D, W, &hints);
  // Selected before mapping, or MapNotify could be missed and the loop below would never end.
  XSelectInput(D, W, StructureNotifyMask);
  XMapWindow(D, W);
  for (XEvent e;;) {
    XNextEvent(D, &e);
    if (e.type == MapNotify) break;
  }
}

THostWindow::~THostWindow() {
  if (!D) return;
  // W is 0 after DestroyWindow, so the window is not destroyed twice.
  if (W) XDestroyWindow(D, W);
  XCloseDisplay(D);
}

// Translates the window's own 0,0 to the root, which stays right when a window manager has put the
// window inside a frame.
TPoint THostWindow::OriginOf(XWindow Of) const {
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(D, Of, DefaultRootWindow(D), 0, 0, &x, &y, &child);
  return Point(x, y);
}

// Reads the root in screen coordinates, so windows lying on top are in the result. Pixels come row
// by row: x, y is at y * Width + x. The area must lie within the screen.
std::vector<uint32_t> THostWindow::Pixels(int X, int Y, int Width, int Height) const {
  std::vector<uint32_t> out;
  XSync(D, False);
  XImage* image = XGetImage(D, DefaultRootWindow(D), X, Y, unsigned(Width), unsigned(Height), AllPlanes, ZPixmap);
  if (!image) return out;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) out.push_back(uint32_t(XGetPixel(image, x, y) & 0xFFFFFF));
  XDestroyImage(image);
  return out;
}

// Coordinates are the window's own. Gives -1 when the image can't be read, which no colour equals,
// as colours are cut to 24 bits.
long THostWindow::Pixel(int X, int Y) const {
  // Errors of earlier requests arrive here, under the old handler; the second sync brings this
  // request's errors in before that handler returns.
  XSync(D, False);
  auto old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XImage* image = XGetImage(D, W, X, Y, 1, 1, AllPlanes, ZPixmap);
  XSync(D, False);
  XSetErrorHandler(old);
  if (!image) return -1;
  const long p = long(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return p;
}

bool THostWindow::Exists(XWindow Of) const {
  XWindowAttributes a;
  XSync(D, False);
  auto old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const bool ok = XGetWindowAttributes(D, Of, &a) != 0;
  XSync(D, False);
  XSetErrorHandler(old);
  return ok;
}

void THostWindow::WatchPresses() {
  // The new mask replaces the old one, so StructureNotifyMask is named again.
  XSelectInput(D, W, StructureNotifyMask | ButtonPressMask);
  XSync(D, False);
}

// The total since WatchPresses, not the number since the last call. Wheel steps are button presses
// to X and count: two clicks, a click under a grab and one wheel step give 4.
int THostWindow::Presses() {
  XSync(D, False);
  for (XEvent e; XCheckTypedWindowEvent(D, W, ButtonPress, &e);) ++FPresses;
  return FPresses;
}

bool THostWindow::GrabPointer() {
  const unsigned mask = ButtonPressMask | ButtonReleaseMask;
  // With owner_events False, presses anywhere on the screen are reported to W, so Presses counts
  // them during the grab.
  const bool ok = XGrabPointer(D, W, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
  XSync(D, False);
  return ok;
}

void THostWindow::UngrabPointer() {
  XUngrabPointer(D, CurrentTime);
  XSync(D, False);
}

bool THostWindow::AddKeys(const std::vector<std::string>& Names) {
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(D, &minCode, &maxCode);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(D, KeyCode(minCode), maxCode - minCode + 1, &perCode);
  if (!map) return false;
  size_t next = 0;
  // Goes down from the highest keycode and gives each name a code without any symbol, so keys in
  // use keep their meaning.
  for (int code = maxCode; code >= minCode && next < Names.size(); --code) {
    bool unused = true;
    // The map starts at minCode with perCode entries per key: with codes from 8 and 7 entries,
    // code 10 starts at 14.
    for (int i = 0; i < perCode; ++i) unused = unused && map[(code - minCode) * perCode + i] == NoSymbol;
    if (!unused) continue;
    KeySym sym = XStringToKeysym(Names[next++].c_str());
    if (sym == NoSymbol) break;
    XChangeKeyboardMapping(D, code, 1, &sym, 1);
  }
  XFree(map);
  XSync(D, False);
  return next == Names.size();
}

// Tries both grabs and lets go at once; a refusal means another client holds one. W must be
// viewable, since a hidden window is refused too, and a grab of this connection's own is lost.
bool THostWindow::OthersHoldAGrab() const {
  const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  const int pointer = XGrabPointer(D, W, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (pointer == GrabSuccess) XUngrabPointer(D, CurrentTime);
  const int keyboard = XGrabKeyboard(D, W, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (keyboard == GrabSuccess) XUngrabKeyboard(D, CurrentTime);
  XSync(D, False);
  return pointer != GrabSuccess || keyboard != GrabSuccess;
}

// Can also be None or PointerRoot, which are no windows.
THostWindow::XWindow THostWindow::Focus() const {
  Window w = 0;
  int revert = 0;
  XGetInputFocus(D, &w, &revert);
  return w;
}

void THostWindow::DestroyWindow() {
  XDestroyWindow(D, W);
  XSync(D, False);
  W = 0;
}

void THostWindow::Hide() {
  // Withdrawing also tells the window manager, so it stops managing the window.
  XWithdrawWindow(D, W, DefaultScreen(D));
  XSync(D, False);
}

void THostWindow::Reshow() {
  XMapWindow(D, W);
  XSync(D, False);
}

bool THostWindow::Viewable(XWindow Of) const {
  XWindowAttributes a;
  XSync(D, False);
  auto old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  // IsViewable needs every ancestor mapped too; a mapped window in a hidden parent gives false.
  const bool viewable = XGetWindowAttributes(D, Of, &a) != 0 && a.map_state == IsViewable;
  XSync(D, False);
  XSetErrorHandler(old);
  return viewable;
}

// Up to 64 values; empty when the property is missing or not of format 32.
std::vector<long> THostWindow::Property(XWindow Of, const char* Name) const {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(D, Of, XInternAtom(D, Name, False), 0, 64, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32)
    out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data) XFree(data);
  return out;
}

bool THostWindow::Snapshot(const std::string& Path) const {
  XWindowAttributes a;
  XGetWindowAttributes(D, W, &a);
  const TPoint o = Origin();
  return SavePng(Path, Pixels(o.X, o.Y, a.width, a.height), a.width, a.height);
}

bool THostWindow::SavePng(const std::string& Path, const std::vector<uint32_t>& P, int Width, int Height) {
  // Also turns away the empty result of a failed Pixels.
  if (P.size() != size_t(Width) * size_t(Height) || P.empty()) return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
  uint8_t* data = cairo_image_surface_get_data(s);
  // The stride is in bytes and may exceed Width * 4, so rows are found by bytes and pixels by
  // 32-bit steps.
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = P[size_t(y) * size_t(Width) + size_t(x)];
  // Cairo has to be told of pixels written past it.
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, Path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

unsigned long THostWindow::CursorSerial() const {
  XFixesCursorImage* image = XFixesGetCursorImage(D);
  if (!image) return 0;
  const unsigned long serial = image->cursor_serial;
  XFree(image);
  return serial;
}

// Empty text removes the property, which is how a test takes its setting back.
void THostWindow::SetRootText(const char* Name, const std::string& Text) {
  const Atom name = XInternAtom(D, Name, False);
  if (Text.empty())
    XDeleteProperty(D, DefaultRootWindow(D), name);
  else
    XChangeProperty(D, DefaultRootWindow(D), name, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Text.data()), int(Text.size()));
  XSync(D, False);
}

// The values stay longs and the size is their number, not bytes, as Xlib expects for format 32.
void THostWindow::SetRootCardinals(const char* Name, const std::vector<long>& Values) {
  const Atom name = XInternAtom(D, Name, False);
  if (Values.empty())
    XDeleteProperty(D, DefaultRootWindow(D), name);
  else
    XChangeProperty(D, DefaultRootWindow(D), name, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Values.data()), int(Values.size()));
  XSync(D, False);
}

THostWindow::XWindow THostWindow::DefaultRoot() const { return DefaultRootWindow(D); }

std::string THostWindow::RootText(const char* Name) const {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(D, DefaultRootWindow(D), XInternAtom(D, Name, False), 0, 1 << 20, False, XA_STRING, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 8)
    out.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return out;
}

// The form comes back not yet shown; Host's window must exist, as it becomes the parent.
std::unique_ptr<TForm> NewEmbeddedEditor(const THostWindow& Host, int Width, int Height) {
  auto editor = std::make_unique<TForm>(nullptr);
  editor->SetBorderStyle(bsNone);
  editor->SetColor(clBlue);
  editor->SetParentWindow(Host.Handle());
  editor->SetBounds(0, 0, Width, Height);
  return editor;
}

// A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void TX11EditorTest::OpenHost(int X, int Y, int Width, int Height) {
  ASSERT_TRUE(InstallX11Backend());
  Host = std::make_unique<THostWindow>(X, Y, Width, Height);
  ASSERT_TRUE(Host->Connected());
  Editor = NewEmbeddedEditor(*Host, Width, Height);
}

void TX11EditorTest::ShowEditor(int SettleMs) {
  Editor->Show();
  Pump(SettleMs);
  // Taken after the settling time: TearDown judges only errors that come later.
  Errors = X11ErrorCount();
}

void TX11EditorTest::TearDown() {
  // No editor means the test was skipped or OpenHost failed, and there is no error count to
  // compare.
  if (!Editor) return;
  // The editor goes while its host window still exists; the pumping then lets late errors arrive
  // before the count is read.
  Editor.reset();
  Pump(20);
  EXPECT_EQ(X11ErrorCount(), Errors) << "the server refused requests of ours";
}
