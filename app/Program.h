#pragma once

#include "app/CommandLine.h"

namespace Tessaroo {

// Runs the program the command line asks for and answers its exit status:
// 0 done, 1 a failure the message names (bad data, a failed script), 2 bad flags.
int RunProgram(const CommandLine& commandLine);

}  // namespace Tessaroo
