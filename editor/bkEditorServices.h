#pragma once
// The editor framework's side of the core's interfaces to the window: the user interface (message
// boxes, the skin, the primary monitor; see core/bkUserInterface.h) and the binary clipboard's
// service (core/BinClipboard.h). A plug-in with an editor installs them with one call at its entry,
// before its first module is made; tests that show the core's messages or use its clipboard call it
// too. Until then the core's stand-ins answer.

// Installs both services once per process; later calls do nothing. Never throws: where installing
// fails, the stand-ins stay and the next call tries again.
void InstallEditorServices() noexcept;
