#include "engine/os/UrlOpener.h"

#include <exception>

namespace engine {

bool UrlOpener::Open(std::string_view url) const {
    if (!_handler || url.empty()) return false;
    try {
        return _handler(url);
    } catch (const std::exception&) {
        // A platform that cannot open the link is a refusal, not a crash.
        return false;
    }
}

}  // namespace engine
