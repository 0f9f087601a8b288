#include "engine/backend/sdl/VideoStartEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Where libdbus finds the session bus when no address is given.
bool RuntimeBusExists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

}  // namespace

VideoStartEnvironment::VideoStartEnvironment() {
    Set("XCOMPOSEFILE", "/dev/null");
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An address nothing listens on: the connection fails at once.
    if ((!bus || !*bus) && !RuntimeBusExists())
        Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
}

VideoStartEnvironment::~VideoStartEnvironment() {
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
        if (it->value) {
            setenv(it->name.c_str(), it->value->c_str(), 1);
        } else {
            unsetenv(it->name.c_str());
        }
    }
}

void VideoStartEnvironment::Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value, 1);
}

}  // namespace engine
