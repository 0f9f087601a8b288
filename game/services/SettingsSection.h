#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/util/DataError.h"

namespace Tessaroo {

// One section of settings.json read key by key: a key that is missing keeps
// the value given; one of the wrong kind or out of range is an error naming
// the file and "section.key".
class SettingsSection {
public:
    // An absent section reads as empty; one that is not an object is an error.
    SettingsSection(const nlohmann::json& settings, std::string_view name, std::string_view source);

    void Text(const char* key, std::string& out) const;
    void Texts(const char* key, std::vector<std::string>& out) const;
    void Bool(const char* key, bool& out) const;
    template <class T>
    void Number(const char* key, T low, T high, T& out) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        if (!value->is_number()) throw DataError(_source, Key(key) + " is not a number");
        // Compared before the conversion, which a number beyond T's range would make undefined.
        const double number = value->get<double>();
        if (!(number >= static_cast<double>(low) && number <= static_cast<double>(high))) {
            throw DataError(_source, Key(key) + " is out of range");
        }
        out = value->is_number_float() ? static_cast<T>(number) : value->get<T>();
    }

private:
    const nlohmann::json* Find(const char* key) const;
    std::string Key(const char* key) const;

    const nlohmann::json* _section = nullptr;
    std::string _name;
    std::string _source;
};

}  // namespace Tessaroo
