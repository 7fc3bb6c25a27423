// What the notepad needs to know of the primary monitor before any window exists: its pixels
// per inch (for the default window size) and its work area (to keep the size the host is told
// within what the editor would use). One place, so the window layer can feed it.
#pragma once

#include <functional>

struct TPrimaryMonitor {
  int PixelsPerInch = 96;
  int WorkAreaWidth = 0;   // 0: not known
  int WorkAreaHeight = 0;  // 0: not known
};

// The primary monitor as the installed source reports it; pixels per inch are at least 96
// (96 when the source cannot tell).
TPrimaryMonitor PrimaryMonitor();

// Replaces the source (the window layer, or a test); an empty function restores the default,
// a 96 pixels-per-inch monitor of unknown work area.
void SetPrimaryMonitorSource(std::function<TPrimaryMonitor()> source);

