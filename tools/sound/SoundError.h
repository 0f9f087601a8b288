#pragma once

#include <stdexcept>
#include <string>

namespace Tessaroo::Sound {

// A sound source that cannot be rendered; the message names the file and the sound.
struct SoundError : std::runtime_error {
    explicit SoundError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Tessaroo::Sound
