#pragma once
// Where the user's documents live, and which file this library was loaded from.

#include <string>

// The XDG documents folder as `xdg-user-dir DOCUMENTS` reports it; $HOME/Documents when that tool
// is missing or names no folder of its own (it answers the home folder itself then).
// No trailing delimiter; empty when even HOME is unknown.
std::string DocumentsFolder();

// Full path of the file holding this code: the plug-in's shared library when the platform layer is
// linked into one, the program otherwise. Empty when it cannot be found.
std::string ModuleFileName();
