#pragma once

#include <string_view>

namespace engine {
class App;
}

namespace Tessaroo {

// Sends a one-parameter analytics event when the app's analytics services
// exist; without them (tools, some tests) the event is dropped.
void PutShellEvent(engine::App& app, std::string_view eventName, std::string_view paramKey,
                   std::string_view paramValue);

}  // namespace Tessaroo
