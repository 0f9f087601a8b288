/*
 * Reads the piece shapes from JSON into two parallel lists, the entry data and the PieceShape
 * built from it. Load reads the file and hands it to Parse, which fetches each value through
 * Member and Number and checks it before use. The first bad value throws a DataError naming its
 * place, such as typeList[3].coords[1], and no catalogue is returned.
 */
#include "game/board/ShapeCatalogue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "game/board/Globals.h"
#include "game/util/DataError.h"
#include "game/util/TextFile.h"

namespace Tessaroo {

namespace {

const nlohmann::json& Member(const nlohmann::json& object, const char* name,
                             std::string_view source, const std::string& where) {
    // The object test comes first so that a number or an array in the object's place gives this
    // error too.
    if (!object.is_object() || !object.contains(name)) {
        throw DataError(source, where + ": missing \"" + name + "\"");
    }
    return object.at(name);
}

double Number(const nlohmann::json& object, const char* name, std::string_view source,
              const std::string& where) {
    const nlohmann::json& value = Member(object, name, source, where);
    if (!value.is_number()) {
        throw DataError(source, where + ": \"" + name + "\" is not a number");
    }
    return value.get<double>();
}

}  // namespace

ShapeCatalogue ShapeCatalogue::Parse(const nlohmann::json& root, std::string_view source) {
    const nlohmann::json& typeList = Member(root, "typeList", source, "root");
    if (!typeList.is_array()) {
        throw DataError(source, "\"typeList\" is not an array");
    }
    ShapeCatalogue catalogue;
    catalogue._dataList.reserve(typeList.size());
    catalogue._shapes.reserve(typeList.size());
    for (std::size_t i = 0; i < typeList.size(); ++i) {
        const nlohmann::json& entry = typeList[i];
        const std::string where = "typeList[" + std::to_string(i) + "]";
        TypeData data;
        const double type = Number(entry, "type", source, where);
        // Types index the catalogue; a head offset is a few cells at most.
        if (!(type >= 0 && type <= std::numeric_limits<int>::max())) {
            throw DataError(source, where + ": type out of range");
        }
        // The range test has to come before this cast, since converting a double outside the range
        // of int is undefined. A fraction is cut off, so 2.7 becomes 2.
        data.type = static_cast<int>(type);
        const double headX = Number(entry, "headPosX", source, where);
        const double headY = Number(entry, "headPosY", source, where);
        // Written as negated comparisons so that NaN, for which <= is false, is rejected as well.
        if (!(std::fabs(headX) <= 64) || !(std::fabs(headY) <= 64)) {
            throw DataError(source, where + ": head position out of range");
        }
        data.headPosX = static_cast<float>(headX) * Globals::GRID_DISTANCE_3D;
        data.headPosY = static_cast<float>(headY) * Globals::GRID_DISTANCE_3D;
        const nlohmann::json& coords = Member(entry, "coords", source, where);
        if (!coords.is_array()) {
            throw DataError(source, where + ": \"coords\" is not an array");
        }
        // Checked here because PieceShape would silently keep only the first cells.
        if (coords.size() > static_cast<std::size_t>(MAX_PIECE_CELLS)) {
            throw DataError(source, where + ": " + std::to_string(coords.size()) +
                                        " cells, at most " + std::to_string(MAX_PIECE_CELLS));
        }
        CoordList cells;
        for (std::size_t j = 0; j < coords.size(); ++j) {
            const std::string cellWhere = where + ".coords[" + std::to_string(j) + "]";
            const double x = Number(coords[j], "coordX", source, cellWhere);
            const double y = Number(coords[j], "coordY", source, cellWhere);
            if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 64 || std::fabs(y) > 64) {
                throw DataError(source, cellWhere + ": offset out of range");
            }
            data.coords.emplace_back(static_cast<float>(x), static_cast<float>(y));
            // Offsets are whole numbers; the searches truncate like the data's readers.
            const Coord cell{static_cast<int>(x), static_cast<int>(y)};
            // Compared after truncation, so (1.2, 0) and (1.7, 0) clash as (1, 0). A repeat would
            // raise CellCount, which MoveGen scores drops by, without adding a bit to the shape's
            // mask.
            if (cells.contains(cell)) {
                throw DataError(source, cellWhere + ": cell listed twice");
            }
            cells.push_back(cell);
        }
        // Added together with the entry's data, so one index serves both lists.
        catalogue._shapes.emplace_back(std::span<const Coord>(cells.data(), cells.size()));
        catalogue._dataList.push_back(std::move(data));
    }
    return catalogue;
}

ShapeCatalogue ShapeCatalogue::Load(const std::filesystem::path& resourceDir) {
    const std::filesystem::path path = resourceDir / (std::string(RESOURCE_NAME) + ".json");
    // The path doubles as the source that Parse puts into its errors.
    return Parse(TextFile::ReadJson(path), path.string());
}

// The argument is a position in typeList; the entry's own type field is not consulted. A position
// outside the list gives nullopt.
std::optional<TypeData> ShapeCatalogue::GetTypeData(int type) const {
    if (type < 0 || type >= Count()) {
        return std::nullopt;
    }
    return _dataList[static_cast<std::size_t>(type)];
}

}  // namespace Tessaroo
