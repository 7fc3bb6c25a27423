#pragma once
// Where the user's documents live, and which file this library was loaded from.

#include <string>

// The XDG documents folder: XDG_DOCUMENTS_DIR of the user's user-dirs.dirs (in $XDG_CONFIG_HOME,
// else ~/.config), read in this process, once for each home; $HOME/Documents when the file names
// none, or only the home folder itself. No trailing delimiter; empty when even HOME is unknown.
// Safe from any thread; starts no program.
std::string DocumentsFolder();

// Full path of the file holding this code: the plug-in's shared library when the platform layer is
// linked into one, the program otherwise. Empty when it cannot be found.
std::string ModuleFileName();
