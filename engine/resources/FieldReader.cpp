/*
 * Copies values from a component's JSON object into the fields it describes, noting each name
 * asked for. CheckAllKeysKnown then compares the object's keys with those names, so it needs the
 * full visit to have run first. An absent key is no error and leaves the field as it was, while a
 * value of the wrong shape or an unclaimed key throws.
 */
#include "engine/resources/FieldReader.h"

#include <algorithm>

#include "engine/resources/JsonValue.h"

namespace engine {

// The JSON is held by reference and must outlive the reader.
FieldReader::FieldReader(const nlohmann::json& data, FieldContext context)
    : _data(data), _context(std::move(context)) {}

template <class T>
void FieldReader::Read(std::string_view name, T& value) {
    // Noted before the lookup, so the list of known fields in an error includes those the data
    // left out.
    _names.emplace_back(name);
    const auto it = _data.find(name);
    if (it == _data.end()) return;
    if (!JsonValue::Read(*it, value))
        _context.Fail(name, std::string("expected ") + JsonValue::Expected(value) + ", " +
                                JsonValue::Describe(*it));
}

bool FieldReader::Wire(std::string_view name, Node*&) {
    // The pointer is left alone, but the name still counts as known, or wired keys would be
    // reported as typos.
    _names.emplace_back(name);
    return false;
}

bool FieldReader::Wire(std::string_view name, std::vector<Node*>&) {
    _names.emplace_back(name);
    return false;
}

void FieldReader::CheckAllKeysKnown(std::initializer_list<std::string_view> reserved) const {
    for (const auto& [key, value] : _data.items()) {
        if (key.starts_with('_')) continue;
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        if (std::find(_names.begin(), _names.end(), key) != _names.end()) continue;
        std::string known;
        for (const std::string& n : _names) known += (known.empty() ? "" : ", ") + n;
        // A key "fontsize" on a Text fails with: unknown field (Text has: text, fontSize, color,
        // alignment).
        _context.Fail(key, "unknown field (" + _context.typeName +
                               " has: " + (known.empty() ? std::string("no fields") : known) + ")");
    }
}

}  // namespace engine
