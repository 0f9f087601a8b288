/*
 * Works out where the round's parts go in a wide window and moves the nodes there. For turns a
 * window size into one offset per group of parts, and Apply adds these to positions that Remember
 * recorded before the first move. Since each call starts from the recorded positions, switching
 * between the wide and phone arrangements does not drift. The growth factor in the placement is
 * not applied here; it is left to the caller.
 */
#include "game/round/WideLayout.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Node.h"
#include "game/board/Globals.h"
#include "game/round/ScreenFit.h"

namespace Tessaroo {

namespace {

struct Named {
    std::string_view name;
    // An int because Group is private to WideLayout and cannot be named out here; find casts it
    // back.
    int group;
};

// HUD parts this far from its middle step in towards it.
constexpr float HUD_CORNER_X = 100;

}  // namespace

WideLayout::Placement WideLayout::For(int width, int height) {
    Placement p;
    if (width <= 0 || height <= 0) return p;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float visibleWidth = Globals::DESIGN_HEIGHT * aspect;  // reference units
    const float needed = BOARD_WIDTH + COLUMN_WIDTH + 3 * EDGE_GAP;
    // The board, the column and three gaps need 1420 units, or 1278 at the center scale. A 1920 x
    // 1080 window shows about 2276, so fits is 1.78; a 720 x 1280 one shows 720 and gets 0.56.
    const float fits = visibleWidth / (ScreenFit::CENTER_SCALE * needed);
    // Under 1 the two columns do not fit side by side: the phone's arrangement.
    if (fits < 1) return p;
    p.wide = true;
    p.scale = std::min(ScreenFit::WIDE_MAX, fits);
    const float halfWidth = visibleWidth / (ScreenFit::CENTER_SCALE * p.scale) * 0.5f;
    // What is left over is shared as three equal gaps. At scale 1.6 the 1920 x 1080 window is
    // about 1580 units wide, so each gap is about 65; while the scale is below its cap, the gap
    // comes to EDGE_GAP.
    const float gap = (2 * halfWidth - BOARD_WIDTH - COLUMN_WIDTH) / 3;
    const float boardX = -halfWidth + gap + BOARD_WIDTH * 0.5f;
    const float x = halfWidth - gap - COLUMN_WIDTH * 0.5f;
    // The column stands in the middle of the height, its rows from the top.
    const float column =
        HUD_HEIGHT + HUD_GAP + TASK_HEIGHT + ROW_GAP + HOLD_HEIGHT + ROW_GAP + TRAY_HEIGHT;
    // The rows add up to 752, so they run from 376 down to -376.
    float top = column * 0.5f;
    p.board = {boardX, -BOARD_Y};
    // An offset is the wanted place minus the scene's place: here 376 - 702 = -326.
    p.hud = {x, top - HUD_TOP};
    top -= HUD_HEIGHT + HUD_GAP;
    p.task = {x, top - TASK_HEIGHT * 0.5f - TASK_Y};
    top -= TASK_HEIGHT + ROW_GAP;
    p.tray = {x, top - TRAY_HEIGHT * 0.5f - TRAY_Y};
    top -= TRAY_HEIGHT + ROW_GAP;
    p.hold = {x, top - HOLD_HEIGHT * 0.5f - HOLD_Y};
    return p;
}

engine::Vec2 WideLayout::Offset(Group group, const Placement& p) {
    switch (group) {
        case Group::Board:
            return p.board;
        case Group::Hud:
            return p.hud;
        case Group::HudLeft:
            return {p.hud.x + HUD_NARROWING, p.hud.y};
        case Group::HudRight:
            return {p.hud.x - HUD_NARROWING, p.hud.y};
        case Group::Task:
            return p.task;
        case Group::Tray:
            return p.tray;
        case Group::Hold:
            return p.hold;
        case Group::TrayMark:
            // The mark's parent already moves by the board's offset, so only the difference is
            // added.
            return p.tray - p.board;
        case Group::HoldMark:
            return p.hold - p.board;
        case Group::Stay:
            break;
    }
    return {0, 0};
}

void WideLayout::Remember(engine::Node& centerNode, engine::Node* holders) {
    _remembered = true;
    // Below the board in the phone's arrangement; all else goes with the board.
    const Named lower[] = {{"taskInGame", int(Group::Task)},
                           {"tray", int(Group::Tray)},
                           {"holdBox", int(Group::Hold)},
                           {"goRotatePanel", int(Group::Hold)}};
    // The tutorial's: its tip over the task panel, its arrow at the hold box,
    // its mask over everything wherever the board is.
    const Named guide[] = {{"goGuideTip", int(Group::Task)},
                           {"imgArr", int(Group::Hold)},
                           {"imgMask", int(Group::Stay)}};
    // Inside the finger's frame, which goes with the board.
    const Named marks[] = {{"transBlockPart", int(Group::TrayMark)},
                           {"transHoldPart", int(Group::HoldMark)}};
    const auto find = [](std::string_view name, const auto& table, Group otherwise) {
        for (const Named& n : table)
            if (n.name == name) return static_cast<Group>(n.group);
        return otherwise;
    };
    const auto add = [this](engine::Node* node, Group group, bool inWood = false) {
        _parts.push_back({node, node->localPosition, group, inWood});
    };
    for (std::size_t i = 0; i < centerNode.ChildCount(); ++i) {
        engine::Node* child = centerNode.Child(i);
        if (child->Name() == "Top") {
            for (std::size_t j = 0; j < child->ChildCount(); ++j) {
                engine::Node* part = child->Child(j);
                const float x = part->localPosition.x;
                add(part, x < -HUD_CORNER_X  ? Group::HudLeft
                          : x > HUD_CORNER_X ? Group::HudRight
                                             : Group::Hud);
            }
        } else if (child->Name() == "guideManager") {
            for (std::size_t j = 0; j < child->ChildCount(); ++j) {
                engine::Node* part = child->Child(j);
                add(part, find(part->Name(), guide, Group::Board));
                for (std::size_t k = 0; k < part->ChildCount(); ++k) {
                    engine::Node* mark = part->Child(k);
                    const Group group = find(mark->Name(), marks, Group::Stay);
                    // Stay here means the name is not in the table: such children are carried
                    // along by their parent and would otherwise move twice.
                    if (group != Group::Stay) add(mark, group);
                }
            }
        } else {
            add(child, find(child->Name(), lower, Group::Board));
        }
    }
    if (!holders) return;
    for (std::size_t i = 0; i < holders->ChildCount(); ++i) {
        engine::Node* holder = holders->Child(i);
        add(holder, holder->Name() == "TempBox" ? Group::Hold : Group::Tray, true);
    }
}

void WideLayout::Apply(engine::Node& centerNode, engine::Node* holders,
                       const Placement& placement) {
    if (!_remembered) {
        // The phone's arrangement is the scene's own: nothing to move back to.
        if (!placement.wide) return;
        // Has to run before anything is moved, as the positions it records are the origin for
        // every later call. It also keeps the node pointers, so the nodes must outlive later
        // calls.
        Remember(centerNode, holders);
    }
    for (const Part& part : _parts) {
        engine::Vec2 offset = placement.wide ? Offset(part.group, placement) : engine::Vec2{0, 0};
        // Holder positions are in woodNode units, so a shift of 138.33 becomes 1.
        if (part.inWood) offset = {offset.x * WOOD_PER_CENTER, offset.y * WOOD_PER_CENTER};
        part.node->localPosition = {part.scenePosition.x + offset.x,
                                    part.scenePosition.y + offset.y, part.scenePosition.z};
    }
}

}  // namespace Tessaroo
