/*
 * Turns the store identifier from the settings asset into a link and hands it to the platform's
 * opener. Open loads the asset and takes the identifier out of it, and Link checks the characters
 * and adds the prefix. Each failure on the way is logged and returns false before the opener is
 * reached.
 */
#include "game/shell/StorePage.h"

#include <algorithm>
#include <iostream>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/os/UrlOpener.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/Resources.h"

namespace Tessaroo {

namespace {

constexpr const char* SETTINGS = "settings";
constexpr const char* KEY = "storeIdentifier";

// Plain ASCII ranges, so the answer does not depend on the locale as isalnum would.
bool Allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_';
}

}  // namespace

std::optional<std::string> StorePage::Link(std::string_view storeIdentifier) {
    if (storeIdentifier.empty() ||
        !std::all_of(storeIdentifier.begin(), storeIdentifier.end(), Allowed))
        return std::nullopt;
    return std::string(LINK_PREFIX) + std::string(storeIdentifier);
}

bool StorePage::Open(engine::App& app) {
    engine::Log& log = app.Extension<engine::Log>();
    std::string file = "settings.json";
    std::optional<std::string> link;
    try {
        const engine::JsonAsset& settings = app.GetResources().LoadJsonAsset(SETTINGS);
        file = settings.file;
        // A root that is not an object ends up at end(), the same as a missing key, and the test
        // below stops before it dereferences the iterator.
        const auto it =
            settings.value.is_object() ? settings.value.find(KEY) : settings.value.end();
        if (it == settings.value.end() || !it->is_string()) {
            log.Write(file + ": " + KEY + ": expected the store identifier as text");
            return false;
        }
        link = Link(it->get<std::string>());
        if (!link) {
            // The value itself is not echoed: it is not a usable identifier.
            log.Write(file + ": " + KEY +
                      ": refused; only letters, digits, '.' and '_' are allowed");
            return false;
        }
    } catch (const engine::ResourceError& error) {
        log.Write(error.what());
        return false;
    }
    // The link is set here, because every path that leaves it empty has already returned.
    return app.Extension<engine::UrlOpener>().Open(*link);
}

}  // namespace Tessaroo
