#pragma once
// Pixels per inch as the X server tells them: the desktop's font resolution (Xft.dpi in the
// resource database, which desktops set to the user's scaling), else a monitor's size in pixels
// over its physical size.

#include <string>

// Xft.dpi in the text of a resource database, rounded; -1 when it is not set or not a number above 0.
int XftDpiOf(const std::string& Resources);
// Pixels per inch of Pixels over Millimetres, rounded; -1 when the size is unknown (0 mm).
int PixelsPerInchOf(int Pixels, int Millimetres);
