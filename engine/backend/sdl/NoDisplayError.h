#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// There is no screen to open the window on; the message says what SDL found.
class NoDisplayError : public std::runtime_error {
public:
    explicit NoDisplayError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
