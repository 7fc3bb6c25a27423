// A small plug-in-like library with the platform layer linked in statically, so the module path can be
// asked from inside a shared library the way a plug-in asks it.

#include "platform/os/UserFolders.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) void ProbeModuleFileName(char* Buffer, unsigned Size) {
  std::strncpy(Buffer, ModuleFileName().c_str(), Size - 1);
  Buffer[Size - 1] = '\0';
}
