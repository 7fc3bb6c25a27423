#pragma once
// Starting programs by argument vector only: no shell ever sees the arguments.

#include <string>
#include <vector>

// Starts Argv[0] (searched in PATH) detached from us: it is not our child once this returns, so no
// zombie is left and nothing waits for it. True when the program was started.
bool StartDetached(const std::vector<std::string>& Argv);
