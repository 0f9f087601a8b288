#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class App;
}

namespace Tessaroo {

// The game's page in the store, opened through the platform's link opener
// (engine::UrlOpener). The identifier is the "storeIdentifier" setting.
class StorePage {
public:
    static constexpr std::string_view LINK_PREFIX = "market://details?id=";

    // "market://details?id=" + the identifier; nothing unless the identifier
    // is non-empty and only letters, digits, '.' and '_', so a setting can
    // never smuggle another link or parameters in.
    static std::optional<std::string> Link(std::string_view storeIdentifier);

    // Opens the page of the settings' identifier. False, with the reason on
    // stderr naming the settings file, when the identifier is missing or
    // refused; false too when the platform could not open it.
    static bool Open(engine::App& app);
};

}  // namespace Tessaroo
