#include "game/util/JsonNumbers.h"

#include <string>

#include "engine/resources/JsonValue.h"

namespace Tessaroo {

namespace {

template <class T>
void Read(const nlohmann::json& object, const char* key, T& out) {
    const nlohmann::json& value = object.at(key);  // throws for a missing key
    T read{};
    if (!engine::JsonValue::Read(value, read)) {
        throw nlohmann::json::out_of_range::create(
            406,
            std::string("\"") + key + "\" must be " + engine::JsonValue::Expected(read) +
                " within range, " + engine::JsonValue::Describe(value),
            &value);
    }
    out = std::move(read);
}

}  // namespace

void JsonNumbers::Get(const nlohmann::json& object, const char* key, int& out) {
    Read(object, key, out);
}

void JsonNumbers::Get(const nlohmann::json& object, const char* key, float& out) {
    Read(object, key, out);
}

void JsonNumbers::Get(const nlohmann::json& object, const char* key, std::vector<int>& out) {
    Read(object, key, out);
}

}  // namespace Tessaroo
