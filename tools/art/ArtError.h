#pragma once

#include <stdexcept>
#include <string>

namespace Tessaroo::Art {

// A source that cannot be painted; the message names the file and the sprite.
struct ArtError : std::runtime_error {
    explicit ArtError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Tessaroo::Art
