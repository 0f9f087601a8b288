/*
 * Finds the section once in the constructor, then serves each reader through Find. A reader checks
 * the kind before it writes, so when it throws, the caller's value is unchanged. A key present
 * with a JSON null is not missing: it fails the kind check.
 */
#include "game/services/SettingsSection.h"

namespace Tessaroo {

SettingsSection::SettingsSection(const nlohmann::json& settings, std::string_view name,
                                 std::string_view source)
    : _name(name), _source(source) {
    if (!settings.is_object()) throw DataError(source, "not a JSON object");
    const auto found = settings.find(_name);
    // The pointer stays null, so every later Find reports a missing key.
    if (found == settings.end()) return;
    if (!found->is_object()) throw DataError(source, "\"" + _name + "\" is not an object");
    // Points into the caller's document, which must outlive this object and stay unmodified.
    _section = &*found;
}

const nlohmann::json* SettingsSection::Find(const char* key) const {
    if (!_section) return nullptr;
    const auto found = _section->find(key);
    return found == _section->end() ? nullptr : &*found;
}

std::string SettingsSection::Key(const char* key) const {
    // Section purchases with key outcome gives "purchases.outcome", quotes included.
    return "\"" + _name + "." + key + "\"";
}

void SettingsSection::Text(const char* key, std::string& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_string()) throw DataError(_source, Key(key) + " is not a text");
    out = value->get<std::string>();
}

void SettingsSection::Texts(const char* key, std::vector<std::string>& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_array()) throw DataError(_source, Key(key) + " is not an array of texts");
    // Collected aside, so a bad item halfway through leaves the caller's list whole.
    std::vector<std::string> texts;
    for (const auto& item : *value) {
        if (!item.is_string()) throw DataError(_source, Key(key) + " is not an array of texts");
        texts.push_back(item.get<std::string>());
    }
    out = std::move(texts);
}

void SettingsSection::Bool(const char* key, bool& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_boolean()) throw DataError(_source, Key(key) + " is not true or false");
    out = value->get<bool>();
}

}  // namespace Tessaroo
