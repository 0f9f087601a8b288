#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace engine {

// Hands a link (a store page, say) to the platform. The backend that can open
// links sets the handler; until one does, every open fails. The app's one
// instance is app.Extension<engine::UrlOpener>().
class UrlOpener {
public:
    using Handler = std::function<bool(std::string_view url)>;

    void SetHandler(Handler handler) { _handler = std::move(handler); }
    bool HasHandler() const { return static_cast<bool>(_handler); }

    // False without a handler, when the platform refused, or when it threw.
    bool Open(std::string_view url) const;

private:
    Handler _handler;
};

}  // namespace engine
