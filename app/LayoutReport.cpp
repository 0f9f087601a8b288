/*
 * Builds a JSON description of where the board cells, tray slots, hold box and buttons lie on
 * screen. LayoutReport() projects the cells through the camera that draws the board, then walks
 * the active nodes once to gather blocks and buttons and asks the renderer for their rectangles.
 * All the rectangles pass through FromTop(), which flips y and rounds. A missing board, camera,
 * tray slot or hold box throws, so a returned report has the tray and hold box complete.
 */
#include "app/LayoutReport.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/board/BlockBoard.h"
#include "game/board/BoardGeometry.h"
#include "game/board/Globals.h"
#include "game/board/WoodBlock.h"

namespace Tessaroo {

namespace {

constexpr int TRAY_SLOTS = 3;

// Keeps one decimal: 12.34 becomes 12.3.
double Round(double v) {
    return std::round(v * 10.0) / 10.0;
}

// Engine screens count y from the bottom; the report from the top.
nlohmann::json FromTop(const engine::App& app, engine::Rect r) {
    // A rectangle at y 100, 50 high, on a screen 800 high gets top 650.
    const double top = app.ScreenHeight() - (r.y + r.h);
    return nlohmann::json::array({Round(r.x), Round(top), Round(r.w), Round(r.h)});
}

void Collect(engine::Node& node, std::vector<WoodBlock*>& blocks,
             std::vector<engine::Button*>& buttons) {
    // An inactive node hides its whole subtree, so the walk stops here.
    if (!node.ActiveSelf()) return;
    if (auto* block = node.GetComponent<WoodBlock>()) blocks.push_back(block);
    if (auto* button = node.GetComponent<engine::Button>()) buttons.push_back(button);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), blocks, buttons);
}

nlohmann::json CellRect(engine::App& app, const engine::Node& board, const engine::Camera& camera,
                        Coord coords) {
    const Float3 centre = BoardGeometry::GetPosByCoords(coords);
    const float half = Globals::GRID_SIZE * 0.5f;
    const engine::Mat4 world = board.LocalToWorld();
    const engine::Vec2 a =
        camera.WorldToScreenPoint(world.TransformPoint({centre.x - half, centre.y - half, 0}));
    const engine::Vec2 b =
        camera.WorldToScreenPoint(world.TransformPoint({centre.x + half, centre.y + half, 0}));
    // The projected corners may come out in either order; min and fabs keep the size from going
    // negative.
    const engine::Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                         std::fabs(b.y - a.y)};
    return FromTop(app, r);
}

}  // namespace

nlohmann::json LayoutReport(engine::App& app) {
    engine::Renderer& renderer = app.GetRenderer();
    BlockBoard* board = app.SceneRoot().GetComponentInChildren<BlockBoard>();
    if (!board) throw std::runtime_error("the scene has no board to report");
    const engine::Camera* camera = renderer.CameraFor(*board->GetNode());
    if (!camera) throw std::runtime_error("no camera draws the board");

    nlohmann::json report;
    report["window"] = {app.ScreenWidth(), app.ScreenHeight()};
    nlohmann::json cells = nlohmann::json::array();
    for (int row = 0; row < Globals::ROW; ++row) {
        for (int col = 0; col < Globals::COL; ++col) {
            // Cells go row by row, so a cell sits at row * COL + col in the array.
            cells.push_back(CellRect(app, *board->GetNode(), *camera, {row, col}));
        }
    }
    report["cells"] = cells;

    std::vector<WoodBlock*> blocks;
    std::vector<engine::Button*> buttons;
    Collect(app.SceneRoot(), blocks, buttons);
    // One entry per tray slot plus the hold box at index TRAY_SLOTS; an entry left empty is what
    // the checks below catch.
    std::vector<std::optional<nlohmann::json>> holders(TRAY_SLOTS + 1);
    for (WoodBlock* block : blocks) {
        const int index = block->Index();
        // Guards the vector: only indexes 0 to 3 have an entry.
        if (index < 0 || index > TRAY_SLOTS) continue;
        if (auto r = renderer.ScreenRectOf(*block->GetNode())) holders[index] = FromTop(app, *r);
    }
    nlohmann::json tray = nlohmann::json::array();
    for (int i = 0; i < TRAY_SLOTS; ++i) {
        if (!holders[i]) throw std::runtime_error("tray slot " + std::to_string(i) + " is missing");
        tray.push_back(*holders[i]);
    }
    if (!holders[TRAY_SLOTS]) throw std::runtime_error("the hold box is missing");
    report["tray"] = tray;
    report["holdBox"] = *holders[TRAY_SLOTS];

    nlohmann::json named = nlohmann::json::object();
    for (engine::Button* button : buttons) {
        if (auto r = renderer.ScreenRectOf(*button->GetNode())) {
            // Keyed by node name, so of two buttons sharing a name the later one in the walk is
            // kept.
            named[button->GetNode()->Name()] = FromTop(app, *r);
        }
    }
    report["buttons"] = named;
    return report;
}

}  // namespace Tessaroo
