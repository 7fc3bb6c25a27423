// The system-exclusive event of the VST 2.x interface. Our plug-ins send none, so the shared
// declarations in platform/vst do not carry it; the host and its probe plug-in read and send it.
#pragma once

#include <cstdint>

#include "platform/vst/VstInterface.h"

namespace vsthost {

struct VstMidiSysexEvent {
  int32_t type;  // vst::kVstSysExType
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  int32_t dumpBytes;
  intptr_t reserved1;
  char* sysexDump;
  intptr_t reserved2;
};

}  // namespace vsthost
