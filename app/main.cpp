#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"

int main(int argc, char** argv) {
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
