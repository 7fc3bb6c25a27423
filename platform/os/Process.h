#pragma once
// Starting programs by argument vector only: no shell ever sees the arguments.

#include <string>
#include <vector>

// Runs Argv[0] (searched in PATH) with Argv, stdin from /dev/null, and waits for it.
// True when it ran and exited with status 0; Output receives what it wrote to stdout.
bool RunAndCapture(const std::vector<std::string>& Argv, std::string& Output);

// Starts Argv[0] (searched in PATH) detached from us: it is not our child once this returns, so no
// zombie is left and nothing waits for it. True when the program was started.
bool StartDetached(const std::vector<std::string>& Argv);
