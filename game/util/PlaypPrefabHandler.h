#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"

namespace Tessaroo {

// Objects kept in the store as JSON text. T is any type nlohmann-json can
// write and read (to_json/from_json or the NLOHMANN_DEFINE_TYPE macros).
struct PlaypPrefabHandler {
    template <class T>
    static std::string GetString(const T& obj) {
        return nlohmann::json(obj).dump(4);
    }

    // Stores the object under `key` and flushes, so it survives a kill.
    template <class T>
    static void SaveToPlayerperfab(engine::KeyValueStore& store, const T& obj,
                                   std::string_view key) {
        store.SetString(key, GetString(obj));
        store.Flush();
    }

    // Nothing for an empty text, or one that is not a T (a damaged or older save).
    template <class T>
    static std::optional<T> GetDataFromJsonstring(std::string_view json) {
        if (json.empty()) return std::nullopt;
        try {
            return nlohmann::json::parse(json).get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }

    template <class T>
    static std::optional<T> GetDataFromPlayerPerfab(const engine::KeyValueStore& store,
                                                    std::string_view key) {
        return GetDataFromJsonstring<T>(store.GetString(key));
    }
};

}  // namespace Tessaroo
