#pragma once

#include "game/util/Float3.h"
#include "game/util/Float4.h"

namespace Tessaroo {

// Board geometry and the numbers the whole game shares. Fixed at build time;
// the leaderboard identifier is a setting (settings.json), not a constant.
struct Globals {
    static constexpr int ROW = 8;
    static constexpr int COL = 8;
    static constexpr float GRID_SIZE = 83.0f;        // cell in the 2D board frame
    static constexpr float GRID_DISTANCE = 83.0f;    // cell pitch in the 2D board frame
    static constexpr float GRID_SIZE_3D = 0.6f;      // cell in the 3D cell frame
    static constexpr float GRID_DISTANCE_3D = 0.6f;  // cell pitch in the 3D cell frame
    static constexpr float SPACE = 0.0f;             // gap between cells

    static constexpr int MAX_BASIC_BLOCK_TYPE = 19;  // basic types are 0 to 18
    static constexpr int MAX_BLOCK_TYPE = 34;        // cap of the score-widened range
    static constexpr int BASE_SCORE = 800;
    static constexpr int INTERVAL_SCORE = 200;
    static constexpr int INTERVAL_BLOCK_TYPE = 2;

    static constexpr int AUTO_RATE_BASE_SCORE = 500;
    static constexpr int AUTO_RATE_DAY_COUNT = 2;
    static constexpr int AUTO_RATE_DAY_ROUND = 10;
    static constexpr int LOOK_AD_DISTANCE_HOME = 120;  // seconds

    static constexpr int DESIGN_WIDTH = 720;
    static constexpr int DESIGN_HEIGHT = 1280;

    static constexpr Float3 GridScale{0.95f, 0.95f, 0.95f};
    static constexpr Float4 Color_Aphla0{1.0f, 1.0f, 1.0f, 0.0f};
};

}  // namespace Tessaroo
