#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace Tessaroo {

// The round in a window wider than a phone: instead of a phone-shaped strip
// in the middle, the board stands on the left as tall as the window allows
// and the rest stands in a column on its right in the phone's order (the
// score, the task panel, the tray, the rotate button and the hold box), all
// grown by the same factor so they read at least as large as on a 9:16
// phone. Narrower windows keep the phone's arrangement.
class WideLayout {
public:
    // The reference layout's parts, in centerNode units.
    static constexpr float BOARD_WIDTH = 704;
    static constexpr float COLUMN_WIDTH = 680;
    static constexpr float BOARD_Y = 150;
    static constexpr float HUD_TOP = 702;
    static constexpr float HUD_HEIGHT = 184;
    static constexpr float TASK_Y = -241;
    static constexpr float TASK_HEIGHT = 68;
    static constexpr float TRAY_Y = -400;
    static constexpr float TRAY_HEIGHT = 240;
    static constexpr float HOLD_Y = -615;  // the hold box and the rotate button
    static constexpr float HOLD_HEIGHT = 180;
    static constexpr float HUD_GAP = 40;        // between the score and the task panel
    static constexpr float ROW_GAP = 20;        // between the column's other rows
    static constexpr float EDGE_GAP = 12;       // the least room at each side and between
    static constexpr float HUD_NARROWING = 32;  // the HUD's corners step in to the tray's width
    // The share of the lift between finger and piece a wide window keeps.
    static constexpr float LIFT_SHARE = 0.35f;
    // woodNode units per centerNode unit, as the scene lays them out.
    static constexpr float WOOD_PER_CENTER = 1.0f / 138.33f;

    struct Placement {
        bool wide = false;
        float scale = 1;  // the growth of the round's parts over the reference
        // Offsets of each group from where the scene put it, centerNode units.
        engine::Vec2 board, hud, task, tray, hold;
    };

    // What a window of that size gets; `wide` false keeps the phone's arrangement.
    static Placement For(int width, int height);

    // Moves centerNode's parts (and the piece holders under `holders`, in
    // woodNode units) by the placement's offsets from where the scene put them.
    void Apply(engine::Node& centerNode, engine::Node* holders, const Placement& placement);

private:
    // TrayMark, HoldMark: marks inside a part that goes with the board, which
    // stand for the tray and the hold box (the tutorial finger's).
    enum class Group { Board, Hud, HudLeft, HudRight, Task, Tray, Hold, TrayMark, HoldMark, Stay };
    struct Part {
        engine::Node* node;
        engine::Vec3 scenePosition;
        Group group;
        bool inWood;
    };
    void Remember(engine::Node& centerNode, engine::Node* holders);
    static engine::Vec2 Offset(Group group, const Placement& placement);

    std::vector<Part> _parts;
    bool _remembered = false;
};

}  // namespace Tessaroo
