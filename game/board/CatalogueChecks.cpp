/*
 * Collects the faults of a shape catalogue as lines of text and carries on after each, so one call
 * can report several. The count of types is tested first, then each shape on its own, then type 0,
 * and last each type up to 42 against the type the rotation map gives for it. That last comparison
 * works on whole numbers, so a fractional coordinate is cut there and reported by the shape check
 * alone.
 */
#include "game/board/CatalogueChecks.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/board/Globals.h"
#include "game/board/ShapeTurn.h"

namespace Tessaroo {

namespace {

// The rotation map's table ends here; above it every type maps to itself
// without being meant to look the same turned.
constexpr int LAST_MAPPED_TYPE = 42;
constexpr float CENTRE_TOLERANCE = 1e-4f;

using Cells = ShapeTurn::Cells;

Cells CellsOf(const TypeData& data) {
    Cells cells;
    for (const auto& [x, y] : data.coords) {
        cells.emplace_back(static_cast<int>(x), static_cast<int>(y));
    }
    return cells;
}

std::string Name(int type) {
    return "type " + std::to_string(type);
}

void CheckShape(const TypeData& data, int type, std::vector<std::string>& problems) {
    // Without cells the starting extremes below would cancel (1e9 + -1e9 = 0) and pass as centred,
    // so an empty shape ends here.
    if (data.coords.empty()) {
        problems.push_back(Name(type) + " has no cells");
        return;
    }
    bool hasHead = false;
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const auto& [x, y] : data.coords) {
        if (x != std::trunc(x) || y != std::trunc(y)) {
            problems.push_back(Name(type) + " has a cell off the whole-cell grid");
        }
        hasHead = hasHead || (x == 0 && y == 0);
        // Columns run right and rows run down, hence the minus for x. Cells (0, 0) and (0, 1) with
        // headPosX = -0.3 lie at -0.3 and 0.3; their sum is 0, which is centred.
        const float across = data.headPosX + y * Globals::GRID_DISTANCE_3D;
        const float up = data.headPosY - x * Globals::GRID_DISTANCE_3D;
        left = std::min(left, across);
        right = std::max(right, across);
        bottom = std::min(bottom, up);
        top = std::max(top, up);
    }
    if (!hasHead) {
        problems.push_back(Name(type) + " lacks its head cell (0, 0)");
    }
    if (std::fabs(left + right) > CENTRE_TOLERANCE || std::fabs(bottom + top) > CENTRE_TOLERANCE) {
        problems.push_back(Name(type) + ": the head offset does not centre the shape");
    }
}

}  // namespace

std::vector<std::string> CatalogueChecks::Problems(const ShapeCatalogue& catalogue) {
    std::vector<std::string> problems;
    const int count = catalogue.Count();
    // The highest type is itself dealt, so 35 entries are the least that pass.
    if (count <= Globals::MAX_BLOCK_TYPE) {
        problems.push_back(std::to_string(count) +
                           " types; the dealer deals and tries types 0 to " +
                           std::to_string(Globals::MAX_BLOCK_TYPE));
    }
    const auto& dataList = catalogue.DataList();
    for (int type = 0; type < count; ++type) {
        CheckShape(dataList[static_cast<std::size_t>(type)], type, problems);
    }
    if (count > 0 && dataList.front().coords.size() != 1) {
        problems.push_back("type 0, the last resort of a deal, is not a single cell");
    }
    for (int type = 0; type < count && type <= LAST_MAPPED_TYPE; ++type) {
        const int mapped = ShapeTurn::TurnedType(type);
        // Must come before the lookup below, which uses the mapped type as an index.
        if (mapped < 0 || mapped >= count) {
            problems.push_back(Name(type) + " turns into " + Name(mapped) +
                               ", outside the catalogue");
            continue;
        }
        const Cells source = CellsOf(dataList[static_cast<std::size_t>(type)]);
        const Cells target = CellsOf(dataList[static_cast<std::size_t>(mapped)]);
        if (ShapeTurn::QuarterTurn(source) != ShapeTurn::Normalised(target)) {
            problems.push_back(Name(type) + " turned a quarter clockwise is not " + Name(mapped));
        }
    }
    return problems;
}

}  // namespace Tessaroo
