// The notepad's services from the window layer: the editor framework's, and the primary monitor
// as the window layer sees it (its pixels per inch and work area), so the preferences' default
// size and the size the host is told follow the real screen.
#pragma once

// Installs them once per process; the plug-in's entry calls it before its first module is made.
// Never throws.
void InstallNotepadServices() noexcept;
