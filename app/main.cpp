#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "app/Program.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The game's few other threads (the sound device's, the launch's picture
    // decoding) share the main heap: a heap of their own would keep what they
    // freed for the rest of the run.
    mallopt(M_ARENA_MAX, 1);
#endif
    Tessaroo::CommandLine commandLine;
    try {
        commandLine = Tessaroo::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "tessaroo: %s\n%s", e.what(), Tessaroo::CommandLine::Usage());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(Tessaroo::CommandLine::Usage(), stdout);
        return 0;
    }
    return Tessaroo::RunProgram(commandLine);
}
