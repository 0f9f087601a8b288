/*
 * Sets up a running app with a cell pool, plus a minimal piece, for tests of the board. The
 * fixture registers the component types first, then builds the pool on an inactive node and
 * activates it, so a test body starts with cells ready to take. Time moves when a test runs
 * frames, and TestPiece draws its cells from whichever pool it is given.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/EngineComponents.h"
#include "game/board/BoardComponents.h"
#include "game/board/BoardPiece.h"
#include "game/board/GridPool.h"
#include "game/board/PieceShape.h"
#include "game/board/WoodGrid.h"

namespace boardtest {

// A sixtieth has no exact binary form, so summed steps can land a hair under a whole second; the
// small tolerance in RunUntil keeps that from costing an extra frame.
constexpr double STEP = 1.0 / 60;

inline engine::AppConfig ShippedResources(std::uint64_t seed = 7) {
    engine::AppConfig config;
    config.resourceDir = TESSAROO_RESOURCE_DIR;
    config.seed = seed;
    return config;
}

// The app with the shipped cell template and a registered cell pool, on the
// virtual clock in 60 Hz steps.
struct BoardScene : ::testing::Test {
    engine::App app{ShippedResources()};
    Tessaroo::GridPool* pool = nullptr;

    BoardScene() {
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterBoardComponents(app.Registry());
        // The temporary pool exists to read the default initSize, so the fixture follows that
        // default if it changes.
        pool = MakePool(Tessaroo::GridPool{}.initSize);
    }

    Tessaroo::GridPool* MakePool(int initSize) {
        engine::Node* node = app.SceneRoot().AddChild("GridPool");
        node->SetActive(false);  // fields first, then Awake
        auto* made = node->AddComponent<Tessaroo::GridPool>();
        made->initSize = initSize;
        node->SetActive(true);
        return made;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.Frame(STEP);
    }
    // Whole frames up to `seconds` of game time.
    void RunUntil(double seconds) {
        while (app.GetClock().Time() < seconds - 1e-9) app.Frame(STEP);
    }
    double Now() const { return const_cast<engine::App&>(app).GetClock().Time(); }

    // A cell counts as idle when both hold: it hangs directly under the pool's node and its own
    // active flag is off.
    bool Idle(const Tessaroo::WoodGrid* grid) const {
        return grid->GetNode()->Parent() == pool->GetNode() && !grid->GetNode()->ActiveSelf();
    }
};

// A piece as the board sees it: a shape and cells from the pool.
class TestPiece : public Tessaroo::BoardPiece {
public:
    TestPiece(Tessaroo::GridPool& pool, std::initializer_list<Tessaroo::Coord> cells, int index = 0)
        : _shape(std::span<const Tessaroo::Coord>(cells.begin(), cells.size())), _index(index) {
        // One pooled cell per shape coordinate, so grids and the shape's cells start out equal in
        // number.
        for (std::size_t i = 0; i < cells.size(); ++i) grids.push_back(pool.Get());
    }

    int Index() const override { return _index; }
    const Tessaroo::PieceShape& GetShape() const override { return _shape; }
    // The span looks straight into grids, so one taken before AfterDrop must not be read
    // afterwards.
    std::span<Tessaroo::WoodGrid* const> GetGridsList() const override { return grids; }
    // Forgets the cells without handing them back to the pool; the counter lets a test see how
    // often a drop was reported.
    void AfterDrop() override {
        grids.clear();
        ++afterDropCount;
    }

    std::vector<Tessaroo::WoodGrid*> grids;
    int afterDropCount = 0;

private:
    Tessaroo::PieceShape _shape;
    int _index;
};

}  // namespace boardtest
