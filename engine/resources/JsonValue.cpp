/*
 * Converts parsed JSON into field types by overload. Each Read checks the JSON type first and
 * assigns the target last, so a default survives a refused value. Vectors and colours given as
 * arrays go through Numbers, which reads each element with the float overload.
 */
#include "engine/resources/JsonValue.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

// Copies to out only after every element has passed, and only as many as the JSON holds, so the
// caller's defaults remain in the rest. maxCount may not exceed 4, the size of read.
bool Numbers(const nlohmann::json& json, std::size_t minCount, std::size_t maxCount, float* out) {
    if (!json.is_array() || json.size() < minCount || json.size() > maxCount) return false;
    float read[4] = {};
    for (std::size_t i = 0; i < json.size(); ++i)
        if (!JsonValue::Read(json[i], read[i])) return false;
    for (std::size_t i = 0; i < json.size(); ++i) out[i] = read[i];
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool JsonValue::Read(const nlohmann::json& json, int& value) {
    if (json.is_number_integer()) {
        const auto wide = json.get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return false;
        value = static_cast<int>(wide);
        return true;
    }
    if (json.is_number_unsigned()) {
        const auto wide = json.get<std::uint64_t>();
        if (wide > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        value = static_cast<int>(wide);
        return true;
    }
    if (json.is_number_float()) {
        // 3.0 is an integer as a designer sees it; 3.5 is not.
        const double d = json.get<double>();
        // The range is tested before the cast, because converting a double that int cannot hold is
        // undefined.
        if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return false;
        value = static_cast<int>(d);
        return true;
    }
    return false;
}

bool JsonValue::Read(const nlohmann::json& json, float& value) {
    if (!json.is_number()) return false;
    // A double beyond the float range has no float value at all.
    const double d = json.get<double>();
    // For example 1e39 is a valid double but lies above the float maximum of about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    value = static_cast<float>(d);
    return true;
}

bool JsonValue::Read(const nlohmann::json& json, bool& value) {
    if (!json.is_boolean()) return false;
    value = json.get<bool>();
    return true;
}

bool JsonValue::Read(const nlohmann::json& json, std::string& value) {
    if (!json.is_string()) return false;
    value = json.get<std::string>();
    return true;
}

bool JsonValue::Read(const nlohmann::json& json, Vec2& value) {
    float v[2];
    if (!Numbers(json, 2, 2, v)) return false;
    value = {v[0], v[1]};
    return true;
}

bool JsonValue::Read(const nlohmann::json& json, Vec3& value) {
    // Starting from the current z makes [4, 5] on a value with z 7 give (4, 5, 7).
    float v[3] = {0, 0, value.z};
    if (!Numbers(json, 2, 3, v)) return false;
    value = {v[0], v[1], v[2]};
    return true;
}

bool JsonValue::Read(const nlohmann::json& json, Color& value) {
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        // Seven characters are '#' and three pairs, nine add the alpha pair; this also keeps
        // text[i + 1] in range below.
        if (text.size() != 7 && text.size() != 9) return false;
        if (text[0] != '#') return false;
        float channel[4] = {1, 1, 1, 1};
        for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) return false;
            // "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha left at 1.
            channel[c] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        value = {channel[0], channel[1], channel[2], channel[3]};
        return true;
    }
    float v[4] = {1, 1, 1, 1};
    if (!Numbers(json, 3, 4, v)) return false;
    value = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string JsonValue::Describe(const nlohmann::json& json) {
    std::string shown = json.dump();
    // 37 bytes plus the three dots keep a long value at 40 in the message.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    return std::string("got ") + json.type_name() + " " + shown;
}

}  // namespace engine
