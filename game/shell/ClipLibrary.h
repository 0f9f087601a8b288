#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
class Log;
class Resources;
}  // namespace engine

namespace Tessaroo {

// Decoded sound clips by resource path ("Sounds/ClickBtn"), each file read
// once. A file that is missing or not a readable WAV is reported on stderr
// the first time it is asked for, naming the path, and stays silent after.
class ClipLibrary {
public:
    // Problems also go to `log` when given.
    explicit ClipLibrary(engine::Resources& resources, engine::Log* log = nullptr)
        : _resources(resources), _log(log) {}

    // nullptr for an empty path or a file that failed.
    std::shared_ptr<const engine::AudioClip> Load(std::string_view path);
    // One line per failed file, as reported.
    const std::vector<std::string>& Problems() const { return _problems; }

private:
    engine::Resources& _resources;
    engine::Log* _log;
    // Failures are kept too (as null), so each is reported only once.
    std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> _clips;
    std::vector<std::string> _problems;
};

}  // namespace Tessaroo
