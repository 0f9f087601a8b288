#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Tessaroo {

// Strict reading of one record of a data table: every field present and of
// its type, no key the reader does not know (a misspelt field would be lost
// without a word); keys starting with "_" are comments. Each throws
// DataError naming `source` and `where` (say "easyList[2]").
struct RecordFields {
    static void ExpectObject(const nlohmann::json& record, std::string_view source,
                             const std::string& where);
    static void CheckKeys(const nlohmann::json& record, std::initializer_list<const char*> known,
                          std::string_view source, const std::string& where);
    static int Int(const nlohmann::json& record, const char* key, std::string_view source,
                   const std::string& where);
    static std::string Text(const nlohmann::json& record, const char* key, std::string_view source,
                            const std::string& where);
    // The root { "<list>": [ ... ] } and its list, nothing else beside it.
    static const nlohmann::json& RootList(const nlohmann::json& root, const char* list,
                                          std::string_view source);
};

}  // namespace Tessaroo
