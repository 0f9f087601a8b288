#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/util/DataError.h"

namespace Tessaroo {

// Reads a JSON array into a typed list. T is read with nlohmann's mapping
// (a from_json(const json&, T&) beside T, member names equal field names).
struct EverJson {
    using LogLine = std::function<void(const std::string&)>;

    // `list` is replaced by a new list. A malformed text or a root that is not
    // an array throws DataError naming `source`. An element that cannot be
    // read also throws, and the elements read before it stay in `list`.
    // With `print`, each element's text goes to `log`.
    template <class T>
    static void LoadDataToList(std::vector<T>& list, std::string_view jsonText,
                               std::string_view source, bool print = false,
                               const LogLine& log = {}) {
        list = std::vector<T>();
        nlohmann::json root;
        try {
            root = nlohmann::json::parse(jsonText);
        } catch (const nlohmann::json::exception& e) {
            throw DataError(source, std::string("malformed JSON: ") + e.what());
        }
        LoadParsedToList(list, root, source, print, log);
    }

    // The same for a root that is already parsed (the engine's JSON cache).
    template <class T>
    static void LoadParsedToList(std::vector<T>& list, const nlohmann::json& root,
                                 std::string_view source, bool print = false,
                                 const LogLine& log = {}) {
        list = std::vector<T>();
        if (!root.is_array()) {
            throw DataError(source, "expected a JSON array");
        }
        list.reserve(root.size());
        for (std::size_t i = 0; i < root.size(); ++i) {
            const nlohmann::json& element = root[i];
            try {
                list.push_back(element.get<T>());
            } catch (const nlohmann::json::exception& e) {
                throw DataError(source, "element " + std::to_string(i) + ": " + e.what());
            }
            if (print && log) {
                log(element.dump());
            }
        }
    }
};

}  // namespace Tessaroo
