#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

// Conversions from prefab JSON to field values. Each Read answers false and
// leaves the value alone when the JSON has the wrong shape; Expected names
// the shape for the message.
struct JsonValue {
    static bool Read(const nlohmann::json& json, int& value);
    static bool Read(const nlohmann::json& json, float& value);
    static bool Read(const nlohmann::json& json, bool& value);
    static bool Read(const nlohmann::json& json, std::string& value);
    // [x, y]
    static bool Read(const nlohmann::json& json, Vec2& value);
    // [x, y, z] or [x, y] (z kept)
    static bool Read(const nlohmann::json& json, Vec3& value);
    // [r, g, b, a], [r, g, b] (opaque) or "#rrggbb" / "#rrggbbaa"
    static bool Read(const nlohmann::json& json, Color& value);
    template <class T>
    static bool Read(const nlohmann::json& json, std::vector<T>& values) {
        if (!json.is_array()) return false;
        std::vector<T> read(json.size());
        for (std::size_t i = 0; i < json.size(); ++i)
            if (!Read(json[i], read[i])) return false;
        values = std::move(read);
        return true;
    }

    static const char* Expected(const int&) { return "an integer"; }
    static const char* Expected(const float&) { return "a number"; }
    static const char* Expected(const bool&) { return "true or false"; }
    static const char* Expected(const std::string&) { return "a text"; }
    static const char* Expected(const Vec2&) { return "an array of 2 numbers"; }
    static const char* Expected(const Vec3&) { return "an array of 2 or 3 numbers"; }
    static const char* Expected(const Color&) {
        return "an array of 3 or 4 numbers or a \"#rrggbb\" text";
    }
    static const char* Expected(const std::vector<int>&) { return "an array of integers"; }
    static const char* Expected(const std::vector<float>&) { return "an array of numbers"; }
    static const char* Expected(const std::vector<std::string>&) { return "an array of texts"; }

    // "got a text \"abc\"" style description of what was there instead.
    static std::string Describe(const nlohmann::json& json);
};

}  // namespace engine
