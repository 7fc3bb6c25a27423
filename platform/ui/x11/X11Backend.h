#pragma once
// The window layer on an X server (Xlib, with cairo drawing on the windows). An editor form is a
// child window of the window the host passes to effEditOpen; dialogs are top-level windows kept
// above the host's top-level window. The plug-in keeps one display connection of its own, opened
// when its first window (or a clipboard or screen question) needs it and closed when the library
// unloads, and pumps it only when the layer pumps: at every editor idle. When the X server goes
// away the host goes on: the connection is marked lost, its windows do nothing from then on, and
// the next editor opens on a new connection (or is refused when none opens). Nothing here blocks
// the host's thread except a clipboard read, which waits at most a second for the owner's answer.
// While an input event is handled, the layer's clock reads
// the event's time on the server, so double clicks are measured as the user made them.

#include <cstdint>

class TForm;

// Installs the X11 backend as the layer's backend, also when DISPLAY names no display (an editor
// then cannot be shown, and the host hears so). Answers whether DISPLAY names a display. Safe to
// call again.
bool InstallX11Backend();
bool X11BackendInstalled();

// The native window of the layer's own under the mouse pointer (innermost), 0 when the pointer is
// over another program's window or the position cannot be read (also when X11 is not in use);
// what UiBackend().NativeWindowAtCursor() answers while the X11 backend is the layer's.
uintptr_t NativeWindowAtCursor();
// The layer's form whose window that is, or null.
TForm* FormAtCursor();

// How many errors the server reported for our own requests so far (they are expected only where a
// window of the host's went away first); for tests and diagnosis.
unsigned long X11ErrorCount();

// For tests of a server without the input extension's raw presses: the backend acts as if they
// were missing (false: as the server is), for the watches and popups that start from now on.
void IgnoreX11InputExtension(bool Ignore);
