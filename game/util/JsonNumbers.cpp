/*
 * Reads an int, a float or a list of ints from a JSON object's member. ToInt and ToFloat return
 * false without writing when they reject a value, and Get then throws through Refuse, so the
 * caller's variable keeps its old content on failure.
 */
#include "game/util/JsonNumbers.h"

#include <cmath>
#include <limits>
#include <string>

namespace Tessaroo {

namespace {

// Rejects what the field cannot hold; nlohmann's own get<int>() of 1e30 is undefined.
bool ToInt(const nlohmann::json& value, int& out) {
    if (value.is_number_integer()) {
        const auto wide = value.get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            return false;
        }
        out = static_cast<int>(wide);
        return true;
    }
    if (value.is_number_unsigned()) {
        const auto wide = value.get<std::uint64_t>();
        if (wide > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(wide);
        return true;
    }
    if (!value.is_number_float()) return false;
    // 3.0 is an integer as a designer writes it; 3.5 is not.
    const double d = value.get<double>();
    // Written as a negated range test so that NaN is rejected too. The range comes before the
    // cast, which is undefined for a value such as 1e30.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
        d != std::floor(d)) {
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

bool ToFloat(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // 1e300 is refused before the cast, while a tiny value such as 1e-60 passes and becomes 0.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

[[noreturn]] void Refuse(const nlohmann::json& value, const char* key, const char* expected) {
    std::string shown = value.dump();
    // Long values are cut to 37 characters plus the dots, 40 in all, to keep the message short.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw nlohmann::json::out_of_range::create(
        406, std::string("\"") + key + "\" must be " + expected + " within range, not " + shown,
        &value);
}

}  // namespace

void JsonNumbers::Get(const nlohmann::json& object, const char* key, int& out) {
    const nlohmann::json& value = object.at(key);  // throws for a missing key
    if (!ToInt(value, out)) Refuse(value, key, "an integer");
}

void JsonNumbers::Get(const nlohmann::json& object, const char* key, float& out) {
    const nlohmann::json& value = object.at(key);
    if (!ToFloat(value, out)) Refuse(value, key, "a number");
}

void JsonNumbers::Get(const nlohmann::json& object, const char* key, std::vector<int>& out) {
    const nlohmann::json& value = object.at(key);
    if (!value.is_array()) Refuse(value, key, "an array of integers");
    // Filled apart from `out`, so a bad element halfway leaves the caller's list whole.
    std::vector<int> read(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Passes the whole array, so the message shows the list's beginning and not the element at
        // fault.
        if (!ToInt(value[i], read[i])) Refuse(value, key, "an array of integers");
    }
    out = std::move(read);
}

}  // namespace Tessaroo
