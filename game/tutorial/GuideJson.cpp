/*
 * Reads typed members from JSON objects and throws DataError with the source and place on a fault.
 * Callers run ExpectObject first, then CheckKeys, then one read per member. A read assigns its
 * target only after the checks have passed. A member that is present but null is a fault, not a
 * missing one.
 */
#include "game/tutorial/GuideJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/util/DataError.h"

namespace Tessaroo {

namespace {

// Builds a place such as guideList[2].validCoords[0]."coordX".
std::string Field(const std::string& where, const char* name) {
    return where + ".\"" + name + "\"";
}

}  // namespace

// Has to come before the member reads: find on a value that isn't an object reports every member
// as missing, which would hide the real fault.
void GuideJson::ExpectObject(const nlohmann::json& value, std::string_view source,
                             const std::string& where) {
    if (!value.is_object()) throw DataError(source, where + ": expected an object");
}

void GuideJson::CheckKeys(const nlohmann::json& object,
                          std::initializer_list<std::string_view> known, std::string_view source,
                          const std::string& where) {
    for (const auto& [key, unused] : object.items()) {
        if (key.starts_with('_')) continue;
        bool found = false;
        for (std::string_view name : known) found = found || key == name;
        if (!found) {
            std::string list;
            for (std::string_view name : known) {
                // The known keys go into the message, so a misspelt name can be compared with the
                // right one.
                list += (list.empty() ? "" : ", ") + std::string(name);
            }
            throw DataError(source, where + ": unknown key \"" + key + "\" (known: " + list + ")");
        }
    }
}

void GuideJson::Int(const nlohmann::json& object, const char* name, int& value, bool required,
                    std::string_view source, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) {
        if (required) throw DataError(source, where + ": missing \"" + name + "\"");
        return;
    }
    // A number written with a fraction is refused even when it is whole, so 3 passes and 3.0
    // doesn't.
    if (!it->is_number_integer()) {
        throw DataError(source, Field(where, name) + ": expected an integer");
    }
    // Read wide before narrowing, so 3000000000 is reported as out of range instead of wrapping to
    // another int.
    const auto wide = it->get<long long>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        throw DataError(source, Field(where, name) + ": out of range");
    }
    value = static_cast<int>(wide);
}

void GuideJson::Float(const nlohmann::json& object, const char* name, float& value, bool required,
                      std::string_view source, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) {
        if (required) throw DataError(source, where + ": missing \"" + name + "\"");
        return;
    }
    // Integers are accepted here too, so a coordinate may be written as 5 or 5.0.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        throw DataError(source, Field(where, name) + ": expected a number");
    }
    // Compared as double: 1e39 is finite there but beyond the largest float, about 3.4e38.
    if (std::fabs(it->get<double>()) > std::numeric_limits<float>::max()) {
        throw DataError(source, Field(where, name) + ": out of range");
    }
    value = static_cast<float>(it->get<double>());
}

// There is no `required` flag: a missing text keeps what `value` held.
void GuideJson::Text(const nlohmann::json& object, const char* name, std::string& value,
                     std::string_view source, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    if (!it->is_string()) throw DataError(source, Field(where, name) + ": expected a text");
    value = it->get<std::string>();
}

const nlohmann::json* GuideJson::Array(const nlohmann::json& object, const char* name,
                                       std::string_view source, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) return nullptr;
    if (!it->is_array()) throw DataError(source, Field(where, name) + ": expected an array");
    // Points into `object`, so the pointer is good only while that JSON value lives unchanged.
    return &*it;
}

}  // namespace Tessaroo
