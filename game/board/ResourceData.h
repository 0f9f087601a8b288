#pragma once

#include <string>
#include <string_view>

#include "engine/resources/JsonAsset.h"
#include "engine/resources/Resources.h"
#include "game/util/DataError.h"

namespace Tessaroo {

// Hands a JSON resource to one of the game's plain readers. The readers
// raise DataError; here it becomes the engine's ResourceError, so a bad data
// table fails like any other bad resource: one exception type, the file's
// path first in the message.
struct ResourceData {
    template <class Parse>
    static auto Read(engine::Resources& resources, std::string_view path, Parse&& parse) {
        const engine::JsonAsset& asset = resources.LoadJsonAsset(path);
        try {
            return parse(asset.value, std::string_view(asset.file));
        } catch (const DataError& e) {
            throw engine::ResourceError(asset.file, Problem(e));
        } catch (const nlohmann::json::exception& e) {
            throw engine::ResourceError(asset.file, e.what());
        }
    }

private:
    // The reader's message without the source it starts with.
    static std::string Problem(const DataError& e) {
        const std::string_view message = e.what();
        const std::string prefix = e.Source() + ": ";
        return std::string(message.starts_with(prefix) ? message.substr(prefix.size()) : message);
    }
};

}  // namespace Tessaroo
