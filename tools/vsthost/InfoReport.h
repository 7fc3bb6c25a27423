// `vsthost info`: what a host learns about a plug-in before it plays it.
#pragma once

#include <cstdint>
#include <string>

#include "tools/vsthost/Output.h"
#include "tools/vsthost/PluginHost.h"

namespace vsthost {

// "bk02" for an identifier whose four bytes are printable, else the number in hex.
std::string FourCharText(int32_t id);
// "has-editor can-replacing ..." for the effect flags; unknown bits as "bit N".
std::string FlagsText(int32_t flags);

// `param INDEX "NAME" value V display "TEXT" label "LABEL" automatable A`
std::string ParameterLine(PluginHost& host, int index);

// Prints identity, flags, category, channels, can-do answers and every parameter of an opened
// plug-in.
void PrintInfo(PluginHost& host, Output& output);

}  // namespace vsthost
