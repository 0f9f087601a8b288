/*
 * Checks the mapping between board cells and positions in both directions, along with a few
 * constants and configuration defaults. Centres are compared with fixed numbers, points on borders
 * and outside the grid are turned into cells or nothing, and a sweep over the whole board ties the
 * two directions together.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/board/BoardGeometry.h"
#include "game/board/WoodConfig.h"

using namespace Tessaroo;

TEST(BoardGeometry, CellCentresInBothFrames) {
    const Float3 topLeft = BoardGeometry::GetPosByCoords({0, 0});
    EXPECT_FLOAT_EQ(topLeft.x, -290.5f);
    EXPECT_FLOAT_EQ(topLeft.y, 290.5f);
    EXPECT_FLOAT_EQ(topLeft.z, 51.8f);
    const Float3 bottomRight = BoardGeometry::GetPosByCoords({7, 7});
    EXPECT_FLOAT_EQ(bottomRight.x, 290.5f);
    EXPECT_FLOAT_EQ(bottomRight.y, -290.5f);
    // Row 2 is above the centre, column 5 right of it.
    const Float3 p = BoardGeometry::GetPosByCoords({2, 5});
    // Columns grow with x and rows against y, 83 units a cell: column 5 gives -290.5 + 5 * 83 =
    // 124.5 and row 2 gives 290.5 - 2 * 83 = 124.5.
    EXPECT_FLOAT_EQ(p.x, 124.5f);
    EXPECT_FLOAT_EQ(p.y, 124.5f);

    const Float3 cell3D = BoardGeometry::GetPosByCoords3D({0, 0});
    EXPECT_FLOAT_EQ(cell3D.x, -2.1f);
    EXPECT_FLOAT_EQ(cell3D.y, 2.1f);
    EXPECT_FLOAT_EQ(cell3D.z, 0.0f);
}

TEST(BoardGeometry, PointsToCells) {
    struct Case {
        float px, py;
        std::optional<Coord> cell;
    };
    // The grid reaches 4 * 83 = 332 units from the centre. A point on an inner border belongs to
    // the cell right of it or below it, so (0, 0) is in (4, 4) and (-83, -83) in (5, 3). The left,
    // right and bottom rims already count as outside.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, Coord{4, 4}},      {-0.1f, 0.1f, Coord{3, 3}},
        {331.9f, -331.9f, Coord{7, 7}}, {-331.9f, 331.9f, Coord{0, 0}},
        {332.0f, 0.0f, std::nullopt},   {0.0f, -332.0f, std::nullopt},
        {-332.0f, 10.0f, std::nullopt}, {500.0f, 500.0f, std::nullopt},
        {83.0f, 0.0f, Coord{4, 5}},     {-83.0f, -83.0f, Coord{5, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardGeometry::GetCoordsByPos(c.px, c.py), c.cell) << c.px << ", " << c.py;
    }
}

TEST(BoardGeometry, EveryCellRoundTrips) {
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            const Float3 p = BoardGeometry::GetPosByCoords({r, c});
            EXPECT_EQ(BoardGeometry::GetCoordsByPos(p.x, p.y), (Coord{r, c}));
        }
    }
}

TEST(GameConstants, TypeRangesAndGameType) {
    // The basic types are 0 to 18; the widened range tops out at 0 to 33 and
    // the revival draw tries up to 34.
    EXPECT_EQ(Globals::MAX_BASIC_BLOCK_TYPE, 19);
    EXPECT_EQ(Globals::MAX_BLOCK_TYPE, 34);
    const WoodConfig config;
    EXPECT_EQ(config.mGameType, WoodConfig::GameType::Default);
    EXPECT_EQ(static_cast<int>(WoodConfig::GameType::Default), 1);
    EXPECT_EQ(static_cast<int>(WoodConfig::GameType::Challenge), 2);
    EXPECT_EQ(config.diffConfigType, 1);
    EXPECT_EQ(config.CHALLENGE_SCORE_NEED, 600);
    EXPECT_EQ(static_cast<int>(WoodConfig::UIType::TaskTipView), 18);
}
