#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "tests/support/TempFolder.h"

// Running the game or a tool as a player or a script would, through the shell.
namespace testsupport {

struct Outcome {
    int status = -1;     // the exit status; -1 when the program did not exit
    std::string output;  // stdout, and stderr too unless asked otherwise
};

// A program line: Command(args).Environment("SDL_VIDEODRIVER=dummy").Timeout(60).
struct Command {
    explicit Command(std::string arguments, std::filesystem::path executable = TESSAROO_BINARY)
        : program(std::move(executable)), args(std::move(arguments)) {}

    // For env(1): "NAME=VALUE", "-u NAME".
    Command& Environment(std::string text) {
        environment = std::move(text);
        return *this;
    }
    // A program that may hang (a window) is stopped after this long.
    Command& Timeout(int seconds) {
        timeoutSeconds = seconds;
        return *this;
    }
    Command& StdoutOnly() {
        withStderr = false;
        return *this;
    }

    std::filesystem::path program;
    std::string args;  // as the shell reads them: quote paths with Quoted
    std::string environment;
    int timeoutSeconds = 0;  // 0 waits
    bool withStderr = true;
};

inline std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// The asset tools are built beside the game.
inline std::filesystem::path ToolPath(const std::string& name) {
    return std::filesystem::path(TESSAROO_BINARY).parent_path() / name;
}

inline std::filesystem::path SourceRoot() {
    return std::filesystem::path(TESSAROO_RESOURCE_DIR).parent_path();
}

// A scenario script's program arguments: its first line "#! ARGS", if any.
inline std::string ScriptArguments(const std::filesystem::path& script) {
    std::ifstream in(script);
    std::string first;
    std::getline(in, first);
    return first.rfind("#!", 0) == 0 ? first.substr(2) : "";
}

// Runs `command`, keeping what it printed in dir/output.txt.
inline Outcome Run(const Command& command, const std::filesystem::path& dir) {
    const std::filesystem::path log = dir / "output.txt";
    std::string line;
    if (!command.environment.empty()) line += "env " + command.environment + " ";
    if (command.timeoutSeconds > 0)
        line += "timeout " + std::to_string(command.timeoutSeconds) + " ";
    line += Quoted(command.program) + " " + command.args + " >" + Quoted(log) +
            (command.withStderr ? " 2>&1" : " 2>/dev/null");
    const int raw = std::system(line.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(log)};
}

}  // namespace testsupport
