#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo {

// Strict reads of the tutorial script: every fault names the file and the
// place in it ("guideList[2].validCoords[0]"), so a designer sees which edit
// broke. Keys starting with '_' are comments; any other unknown key is a
// fault, since a misspelt field would otherwise just read as its default.
struct GuideJson {
    static void ExpectObject(const nlohmann::json& value, std::string_view source,
                             const std::string& where);
    static void CheckKeys(const nlohmann::json& object,
                          std::initializer_list<std::string_view> known, std::string_view source,
                          const std::string& where);

    // A missing optional member leaves `value` as it is.
    static void Int(const nlohmann::json& object, const char* name, int& value, bool required,
                    std::string_view source, const std::string& where);
    static void Float(const nlohmann::json& object, const char* name, float& value, bool required,
                      std::string_view source, const std::string& where);
    static void Text(const nlohmann::json& object, const char* name, std::string& value,
                     std::string_view source, const std::string& where);
    // The array member, or null when it is missing.
    static const nlohmann::json* Array(const nlohmann::json& object, const char* name,
                                       std::string_view source, const std::string& where);
};

}  // namespace Tessaroo
