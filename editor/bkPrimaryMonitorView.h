#pragma once
// The primary monitor's pixels per inch and work area for callers on any thread: a module is made,
// and reads its settings, on whatever thread the host uses, while the window layer may be touched
// on the user-interface thread alone.

struct TPrimaryMonitorView {
  int PixelsPerInch = 96;  // at least 96
  int WorkAreaWidth = 0;   // 0: not known
  int WorkAreaHeight = 0;
};

// Read from the window layer on the user-interface thread, and on any thread before there is one
// (no window exists and nothing pumps then); another thread gets what was read last (a 96
// pixels-per-inch monitor of unknown work area before anything was).
TPrimaryMonitorView PrimaryMonitorView();
