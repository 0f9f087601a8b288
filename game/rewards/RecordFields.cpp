/*
 * Checks JSON records and reports the first fault found as a DataError. RootList puts the root
 * through the same ExpectObject and CheckKeys that serve a single record.
 */
#include "game/rewards/RecordFields.h"

#include "game/util/DataError.h"

namespace Tessaroo {

void RecordFields::ExpectObject(const nlohmann::json& record, std::string_view source,
                                const std::string& where) {
    if (!record.is_object()) throw DataError(source, where + ": expected an object");
}

// Call ExpectObject first: items() on an array yields its indexes as keys, so the error would
// complain of an unknown key "0".
void RecordFields::CheckKeys(const nlohmann::json& record, std::initializer_list<const char*> known,
                             std::string_view source, const std::string& where) {
    for (const auto& [key, value] : record.items()) {
        if (key.starts_with('_')) continue;
        bool listed = false;
        for (const char* name : known) listed = listed || key == name;
        if (!listed) throw DataError(source, where + ": unknown key \"" + key + "\"");
    }
}

int RecordFields::Int(const nlohmann::json& record, const char* key, std::string_view source,
                      const std::string& where) {
    const auto it = record.find(key);
    if (it == record.end()) throw DataError(source, where + ": missing \"" + key + "\"");
    // The JSON type decides, not the value: 3 passes, while 3.0 and "3" are refused.
    if (!it->is_number_integer()) {
        throw DataError(source, where + ": \"" + key + "\" must be an integer");
    }
    return it->get<int>();
}

std::string RecordFields::Text(const nlohmann::json& record, const char* key,
                               std::string_view source, const std::string& where) {
    const auto it = record.find(key);
    if (it == record.end()) throw DataError(source, where + ": missing \"" + key + "\"");
    if (!it->is_string()) throw DataError(source, where + ": \"" + key + "\" must be a text");
    return it->get<std::string>();
}

// Returns a reference into root, so root must outlive its use. An empty array passes, and a key
// such as "_note" may stand beside the list.
const nlohmann::json& RecordFields::RootList(const nlohmann::json& root, const char* list,
                                             std::string_view source) {
    ExpectObject(root, source, "root");
    CheckKeys(root, {list}, source, "root");
    const auto it = root.find(list);
    if (it == root.end()) throw DataError(source, std::string("root: missing \"") + list + "\"");
    if (!it->is_array()) {
        throw DataError(source, std::string("root: \"") + list + "\" must be an array");
    }
    return *it;
}

}  // namespace Tessaroo
