#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// For the length of SDL's video start-up, the environment it reads is set
// so that it skips work this game never uses, and is put back afterwards,
// so nothing the game starts later sees the change:
//  - the X input method's compose table (over 5,000 lines parsed at every
//    launch, a fifth of the time to the first frame): the game takes no
//    typed text;
//  - with no D-Bus session bus to talk to, starting one of its own (a fork
//    and a search of the path for dbus-launch).
// Single-threaded use only: it runs before any other thread exists.
class VideoStartEnvironment {
public:
    VideoStartEnvironment();
    ~VideoStartEnvironment();
    VideoStartEnvironment(const VideoStartEnvironment&) = delete;
    VideoStartEnvironment& operator=(const VideoStartEnvironment&) = delete;

private:
    void Set(const char* name, const char* value);

    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> _saved;
};

}  // namespace engine
