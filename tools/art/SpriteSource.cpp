/*
 * Turns the JSON sprite list into checked plans ready to paint. Load reads and parses the file,
 * and Parse takes each entry through "like" merging, palette colours, preset expansion and layer
 * building, in that order. The helpers throw short messages, to which Parse adds the source and,
 * once known, the sprite's name. One bad entry stops the whole list.
 */
#include "SpriteSource.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "ArtError.h"
#include "JsonRead.h"
#include "Presets.h"

namespace Tessaroo::Art {

namespace {

constexpr int MAX_SIZE = 2048;

// File names come from the source, so only plain names are allowed.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Walks the value recursively and replaces strings in place, so "$oak" becomes whatever "oak"
// holds. A lone "$" stays as text, object keys are left alone, and a replacement isn't looked up
// again, so one palette entry can't refer to another.
void ApplyPalette(nlohmann::json& value, const nlohmann::json& palette) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.size() > 1 && text[0] == '$') {
            const auto it = palette.find(text.substr(1));
            if (it == palette.end()) throw ArtError("unknown palette colour \"" + text + "\"");
            value = *it;
        }
    } else if (value.is_array() || value.is_object()) {
        for (nlohmann::json& item : value) ApplyPalette(item, palette);
    }
}

// Holds the entries as written and the merged results. All names are registered before the first
// Resolve, so "like" may point to an entry further down the list.
class EntryResolver {
public:
    explicit EntryResolver(const nlohmann::json& sprites) {
        for (const nlohmann::json& entry : sprites) {
            if (!entry.is_object()) throw ArtError("every sprite entry must be an object");
            const std::string name = ReadString(entry, "name", "");
            if (!IsPlainName(name)) {
                throw ArtError("sprite name \"" + name +
                               "\" must be 1-64 characters of a-z, 0-9 and _");
            }
            // emplace leaves an existing entry alone and reports false, which is how a duplicate
            // shows.
            if (!_raw.emplace(name, entry).second) {
                throw ArtError("sprite \"" + name + "\" is listed twice");
            }
        }
    }

    // Follows "like" recursively to an entry without one, then merges back up, so a chain of any
    // length works. The result is a copy that the caller may change.
    nlohmann::json Resolve(const std::string& name) {
        if (const auto done = _resolved.find(name); done != _resolved.end()) return done->second;
        // _active holds the names on the chain being followed. If a is like b and b is like a, the
        // second visit to a fails to insert and ends the recursion.
        if (!_active.insert(name).second) throw ArtError("\"like\" loops back to \"" + name + "\"");
        const auto raw = _raw.find(name);
        if (raw == _raw.end()) throw ArtError("\"like\" names no sprite \"" + name + "\"");
        nlohmann::json entry = raw->second;
        if (const auto like = entry.find("like"); like != entry.end()) {
            if (!like->is_string()) throw ArtError("\"like\" must name a sprite");
            nlohmann::json base = Resolve(like->get<std::string>());
            base.erase("grade");  // a look made from another starts from its normal colours
            entry.erase("like");
            // A merge patch joins objects key by key, replaces lists whole and drops fields set to
            // null. An entry with its own "layers" therefore loses those of its base, and its
            // "name" wins.
            base.merge_patch(entry);
            entry = std::move(base);
        }
        _active.erase(name);
        return _resolved[name] = entry;
    }

private:
    std::map<std::string, nlohmann::json> _raw;
    std::map<std::string, nlohmann::json> _resolved;
    std::set<std::string> _active;
};

// Expects an entry already merged and with its palette colours filled in.
SpritePlan MakePlan(const std::string& name, const nlohmann::json& entry) {
    SpritePlan plan;
    plan.name = name;
    const auto size = entry.find("size");
    if (size == entry.end() || !size->is_array() || size->size() != 2 ||
        !(*size)[0].is_number_integer() || !(*size)[1].is_number_integer()) {
        throw ArtError("\"size\" must be [width, height] in whole pixels");
    }
    plan.width = (*size)[0].get<int>();
    plan.height = (*size)[1].get<int>();
    if (plan.width < 1 || plan.height < 1 || plan.width > MAX_SIZE || plan.height > MAX_SIZE) {
        throw ArtError("\"size\" must be from 1 to " + std::to_string(MAX_SIZE));
    }
    const nlohmann::json layers =
        ExpandKind(entry, static_cast<float>(plan.width), static_cast<float>(plan.height));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        try {
            plan.layers.push_back(Layer::FromJson(layers[i]));
        } catch (const ArtError& error) {
            // The index counts the expanded list, where the preset's layers come before the
            // entry's own.
            throw ArtError("layer " + std::to_string(i) + ": " + error.what());
        }
    }
    if (const auto grade = entry.find("grade"); grade != entry.end()) {
        plan.grade = Grade::FromJson(*grade);
    }
    return plan;
}

}  // namespace

std::vector<SpritePlan> SpriteSource::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ArtError(file.string() + ": cannot open the sprite source");
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw ArtError(file.string() + ": not valid JSON: " + error.what());
    }
    return Parse(document, file.string());
}

std::vector<SpritePlan> SpriteSource::Parse(const nlohmann::json& document,
                                            const std::string& where) {
    const auto sprites = document.is_object() ? document.find("sprites") : document.end();
    if (!document.is_object() || sprites == document.end() || !sprites->is_array()) {
        throw ArtError(where + ": expected an object with a \"sprites\" list");
    }
    const nlohmann::json palette = document.value("palette", nlohmann::json::object());
    std::vector<SpritePlan> plans;
    // Lives outside the try so the handlers can name the sprite. It is still empty while the
    // resolver checks the list, and those errors carry only the source.
    std::string name;
    try {
        // Checks every entry's name up front, so reading "name" in the loop can rely on it.
        EntryResolver resolver(*sprites);
        for (const nlohmann::json& raw : *sprites) {
            name = raw.at("name").get<std::string>();
            nlohmann::json entry = resolver.Resolve(name);
            // Comes after merging so that inherited colours are replaced too, and works on a copy,
            // leaving the resolver's stored entry with its "$" names.
            ApplyPalette(entry, palette);
            plans.push_back(MakePlan(name, entry));
        }
    } catch (const ArtError& error) {
        throw ArtError(where + (name.empty() ? "" : ": sprite \"" + name + "\"") + ": " +
                       error.what());
    } catch (const nlohmann::json::exception& error) {
        throw ArtError(where + (name.empty() ? "" : ": sprite \"" + name + "\"") + ": " +
                       error.what());
    }
    return plans;
}

}  // namespace Tessaroo::Art
