#pragma once
// The editor framework's side of the interfaces that the layers below it leave open: the core's user
// interface (message boxes, the skin, the primary monitor; see core/bkUserInterface.h), the binary
// clipboard's service (core/BinClipboard.h) and the Enter Value dialog of the bound controls
// (controls/bkBoundControl.h). A plug-in with an editor installs them with one call at its entry,
// before its first module is made; tests that need them call it too. Until then the core's
// stand-ins answer, and the controls' dialog answers as cancelled.

// Installs the services once per process; later calls do nothing. Never throws: where installing
// fails, the stand-ins stay and the next call tries again.
void InstallEditorServices() noexcept;
