#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/board/PieceShape.h"
#include "game/board/TypeData.h"

namespace Tessaroo {

// The piece types of the "blockType" resource: entry i is type i, whatever
// its `type` field says. Read once, never changed.
class ShapeCatalogue {
public:
    static constexpr std::string_view RESOURCE_NAME = "blockType";

    ShapeCatalogue() = default;

    // { "typeList": [ { "type", "headPosX", "headPosY", "coords": [ { "coordX",
    // "coordY" } ] } ] }. Throws DataError naming `source` when a member is
    // missing or of the wrong kind, a shape has more than MAX_PIECE_CELLS
    // cells, or a shape lists a cell twice.
    static ShapeCatalogue Parse(const nlohmann::json& root, std::string_view source);
    // <resourceDir>/blockType.json
    static ShapeCatalogue Load(const std::filesystem::path& resourceDir);

    int Count() const { return static_cast<int>(_dataList.size()); }
    const std::vector<TypeData>& DataList() const { return _dataList; }

    // A copy of the entry, or nothing for a type outside the catalogue.
    std::optional<TypeData> GetTypeData(int type) const;
    // The fit-search form of a type; null outside the catalogue.
    const PieceShape* Shape(int type) const {
        // One unsigned test for both ends.
        return static_cast<std::size_t>(type) < _shapes.size()
                   ? &_shapes[static_cast<std::size_t>(type)]
                   : nullptr;
    }

private:
    std::vector<TypeData> _dataList;
    std::vector<PieceShape> _shapes;
};

}  // namespace Tessaroo
