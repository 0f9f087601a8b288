/*
 * Answers typed configuration values from maps filled by SetDefaults and by a JSON file. Fetch
 * reads the file into a waiting map, Activate copies that over the active one, and the getters
 * search the active map before the defaults. A fetch alone therefore changes no answer. A failed
 * read leaves both the waiting and the active values as they were.
 */
#include "game/services/LocalRemoteConfig.h"

#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace Tessaroo {

const char* LocalRemoteConfig::StatusName(FetchStatus status) {
    switch (status) {
        case FetchStatus::Success:
            return "Success";
        case FetchStatus::Failure:
            return "Failure";
        case FetchStatus::Pending:
            return "Pending";
        case FetchStatus::Throttled:
            return "Throttled";
    }
    return "Unknown";
}

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path file) : _file(std::move(file)) {}

// Merges into the earlier defaults: a key given again is overwritten, and keys not mentioned stay.
void LocalRemoteConfig::SetDefaults(const std::map<std::string, RemoteValue>& defaults) {
    for (const auto& [key, value] : defaults) _defaults[key] = value;
}

bool LocalRemoteConfig::ReadFile() {
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        _failureReason = _file.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off; a syntax error comes back as a discarded value
    // instead, tested next.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        _failureReason = _file.string() + ": not a JSON object";
        return false;
    }
    // Collected locally first, so a bad entry halfway through cannot leave a partly filled
    // _fetched.
    std::map<std::string, RemoteValue, std::less<>> values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_boolean()) {
            values[key] = value.get<bool>();
        } else if (value.is_number_integer()) {
            values[key] = value.get<std::int64_t>();
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else {
            // One unsupported value rejects the whole file. A number written 3 is accepted, but
            // 3.0 parses as floating point and ends here, as do null, arrays and objects.
            _failureReason = _file.string() + ": \"" + key + "\" is not a flag, number or text";
            return false;
        }
    }
    _fetched = std::move(values);
    _hasFetched = true;
    return true;
}

void LocalRemoteConfig::Fetch(double /*cacheExpirationSeconds*/,
                              const std::function<void(FetchStatus)>& done) {
    // A local file is always "the server": no cache to honour.
    _failureReason.clear();
    // The status and reason are stored before the completion runs, so it can already query both.
    _lastStatus = ReadFile() ? FetchStatus::Success : FetchStatus::Failure;
    if (done) done(_lastStatus);
}

void LocalRemoteConfig::FetchAndActivate() {
    Fetch(0, nullptr);
    // Checks this fetch's status because an earlier fetch may still be waiting; after a failure
    // that older set stays unactivated.
    if (_lastStatus == FetchStatus::Success) Activate();
}

bool LocalRemoteConfig::Activate() {
    if (!_hasFetched) return false;
    // Replaces the whole map, so a key that has left the file falls back to its default.
    _active = _fetched;
    _hasFetched = false;
    return true;
}

const RemoteValue* LocalRemoteConfig::Find(std::string_view key) const {
    if (auto it = _active.find(key); it != _active.end()) return &it->second;
    if (auto it = _defaults.find(key); it != _defaults.end()) return &it->second;
    return nullptr;
}

// The type is checked after the lookup, so a mismatch does not fall back: an active text "yes"
// hides a default of true and the answer is false.
bool LocalRemoteConfig::GetBool(std::string_view key) const {
    const RemoteValue* value = Find(key);
    const bool* flag = value ? std::get_if<bool>(value) : nullptr;
    return flag ? *flag : false;
}

std::int64_t LocalRemoteConfig::GetLong(std::string_view key) const {
    const RemoteValue* value = Find(key);
    const std::int64_t* number = value ? std::get_if<std::int64_t>(value) : nullptr;
    return number ? *number : 0;
}

std::string LocalRemoteConfig::GetString(std::string_view key) const {
    const RemoteValue* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

}  // namespace Tessaroo
