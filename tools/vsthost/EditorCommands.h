// The editor commands of the command line: `show` opens the plug-in's editor in a window of the
// host's for a person to use; `snapshot` opens it, lets it paint and saves a picture of it.
#pragma once

#include <string>

#include "tools/vsthost/Output.h"
#include "tools/vsthost/PluginHost.h"

namespace vsthost {

// Loads, opens and resumes the plug-in, opens its editor and runs it as a host does (editor idle
// about 30 times a second, audio blocks in between) until the window is closed or the program is
// interrupted; then closes everything. Throws HostFailure (skipped without an X display).
int ShowEditor(PluginHost& host, const std::string& plugin);

// The same up to the editor being open; after half a second of idle calls the host's window,
// the plug-in's windows inside it included, is written to `path` as PNG.
int SnapshotEditor(PluginHost& host, const std::string& plugin, const std::string& path, Output& output);

}  // namespace vsthost
