/*
 * Reads typed fields from JSON objects and turns a missing or mistyped field into an ArtError that
 * names it. Each reader that takes a key goes through Find, which separates a missing field from a
 * present one. A fallback covers a missing field alone; a present value of the wrong type still
 * throws.
 */
#include "JsonRead.h"

#include <nlohmann/json.hpp>

#include "ArtError.h"

namespace Tessaroo::Art {

namespace {

// Returns null for a missing key and throws when the value is no object. The pointer refers into
// the caller's JSON, so it holds only while that object lives unchanged. An explicit JSON null
// counts as present and so fails the type checks of the readers.
const nlohmann::json* Find(const nlohmann::json& object, const std::string& key) {
    if (!object.is_object()) throw ArtError("expected an object holding \"" + key + "\"");
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

float ReadFloat(const nlohmann::json& object, const std::string& key) {
    const nlohmann::json* value = Find(object, key);
    if (!value) throw ArtError("missing number \"" + key + "\"");
    if (!value->is_number()) throw ArtError("\"" + key + "\" must be a number");
    return value->get<float>();
}

float ReadFloat(const nlohmann::json& object, const std::string& key, float fallback) {
    // Hands a present field to the strict overload, so its type check applies here too.
    return Find(object, key) ? ReadFloat(object, key) : fallback;
}

int ReadInt(const nlohmann::json& object, const std::string& key, int fallback) {
    const nlohmann::json* value = Find(object, key);
    if (!value) return fallback;
    // A number written with a fraction is refused even when it is whole, such as 3.0, instead of
    // being cut to an int.
    if (!value->is_number_integer()) throw ArtError("\"" + key + "\" must be an integer");
    return value->get<int>();
}

bool ReadBool(const nlohmann::json& object, const std::string& key, bool fallback) {
    const nlohmann::json* value = Find(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) throw ArtError("\"" + key + "\" must be true or false");
    return value->get<bool>();
}

std::string ReadString(const nlohmann::json& object, const std::string& key,
                       const std::string& fallback) {
    const nlohmann::json* value = Find(object, key);
    if (!value) return fallback;
    if (!value->is_string()) throw ArtError("\"" + key + "\" must be a text");
    return value->get<std::string>();
}

// Takes the pair itself, not the object around it. The text in "what" opens the error message as
// it stands, which is why the keyed overload adds the quotes.
Vec2 ReadPoint(const nlohmann::json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw ArtError(what + " must be a pair of numbers [x, y]");
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

Vec2 ReadPoint(const nlohmann::json& object, const std::string& key, Vec2 fallback) {
    const nlohmann::json* value = Find(object, key);
    return value ? ReadPoint(*value, "\"" + key + "\"") : fallback;
}

Rgba ReadColor(const nlohmann::json& object, const std::string& key) {
    const nlohmann::json* value = Find(object, key);
    if (!value) throw ArtError("missing colour \"" + key + "\"");
    if (!value->is_string()) throw ArtError("\"" + key + "\" must be a colour text");
    return Rgba::Parse(value->get<std::string>());
}

Rgba ReadColor(const nlohmann::json& object, const std::string& key, const Rgba& fallback) {
    return Find(object, key) ? ReadColor(object, key) : fallback;
}

}  // namespace Tessaroo::Art
