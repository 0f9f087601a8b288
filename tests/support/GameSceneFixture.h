#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/BlockBoard.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/GridPool.h"
#include "game/board/ShapeCatalogue.h"
#include "game/board/WoodBlock.h"
#include "game/round/GameScene.h"
#include "game/shell/GameComponents.h"
#include "tests/support/TempFolder.h"

namespace roundtest {

constexpr double STEP = 1.0 / 60;

inline engine::AppConfig GameConfig(int width, int height) {
    engine::AppConfig config;
    config.resourceDir = TESSAROO_RESOURCE_DIR;
    config.seed = 3;
    config.screenWidth = width;
    config.screenHeight = height;
    return config;
}

// How a test scene starts.
struct SceneOptions {
    SceneOptions(int width_ = 450, int height_ = 800,
                 std::function<void(engine::App&)> before_ = {}, bool tutorial_ = false,
                 std::optional<std::filesystem::path> storeFile_ = std::nullopt)
        : width(width_),
          height(height_),
          before(std::move(before_)),
          tutorial(tutorial_),
          storeFile(std::move(storeFile_)) {}

    int width = 450;
    int height = 800;
    // Runs on the app before the scene loads (stored values, say).
    std::function<void(engine::App&)> before;
    // A new player gets the tutorial; most tests play a normal round.
    bool tutorial = false;
    // A store file to keep (a second app on the same data); a fresh one otherwise.
    std::optional<std::filesystem::path> storeFile;
};

// The shipped Game scene on the virtual clock, with its controller started
// and the player's data in a store of its own.
class GameScene {
public:
    explicit GameScene(int width = 450, int height = 800,
                       const std::function<void(engine::App&)>& before = {})
        : GameScene(SceneOptions{width, height, before}) {}

    explicit GameScene(const SceneOptions& options)
        : app(GameConfig(options.width, options.height)) {
        app.Store().Open(options.storeFile.value_or(folder.Path() / "store.db"));
        if (!options.tutorial) app.Store().SetInt("NeedGuide", 0);
        if (options.before) options.before(app);
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterGameComponents(app.Registry());
        app.Scenes().LoadScene("Game");
        app.Frame(STEP);  // the scene comes in at the end of this frame
        app.Frame(STEP);  // and starts in this one
        round = Node("GameScene")->GetComponent<Tessaroo::GameScene>();
        startTime = Now();
    }

    engine::Node* Node(const std::string& path) const {
        engine::Node* node = app.FindNode(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    std::string TextOf(const std::string& path) const {
        auto* text = Node(path)->GetComponent<engine::Text>();
        return text ? text->text : "(no text)";
    }
    double Now() const { return const_cast<engine::App&>(app).GetClock().Time(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.Frame(STEP);
    }
    void RunFor(double seconds) {
        const double end = Now() + seconds;
        while (Now() < end - 1e-9) app.Frame(STEP);
    }
    Tessaroo::WoodBlock* Block(int index) const { return round->GetBlock(index); }
    bool TrayFilled() const {
        for (int i = 0; i < 3; ++i)
            if (!Block(i) || Block(i)->IsEmpty()) return false;
        return true;
    }
    // Frames until the tray fills; the time it took since the scene started.
    double RunUntilTrayFilled(double limit = 3.0) {
        while (!TrayFilled() && Now() - startTime < limit) app.Frame(STEP);
        return Now() - startTime;
    }

    testsupport::TempFolder folder;  // before the app: the store closes first
    mutable engine::App app;
    Tessaroo::GameScene* round = nullptr;
    double startTime = 0;
};

// Board and piece set-ups for the round's rules.
using Tessaroo::Coord;

inline const Tessaroo::ShapeCatalogue& Catalogue(GameScene& scene) {
    return Tessaroo::BlockTypeConfig::Instance(scene.app).Catalogue();
}

// The first catalogue type matching `test`; -1 when none does.
template <class Test>
int FindType(GameScene& scene, Test test) {
    const Tessaroo::ShapeCatalogue& catalogue = Catalogue(scene);
    for (int t = 0; t < catalogue.Count(); ++t)
        if (test(*catalogue.Shape(t))) return t;
    return -1;
}

inline int SingleCell(GameScene& scene) {
    return FindType(scene, [](const Tessaroo::PieceShape& s) { return s.CellCount() == 1; });
}

// A piece of two cells side by side in one row.
inline int FlatPair(GameScene& scene) {
    return FindType(scene, [](const Tessaroo::PieceShape& s) {
        return s.CellCount() == 2 && s.Cells()[0].x == s.Cells()[1].x;
    });
}

inline int BigPiece(GameScene& scene) {
    return FindType(scene, [](const Tessaroo::PieceShape& s) { return s.CellCount() >= 5; });
}

// Every cell taken but the free ones.
inline void FillAllBut(GameScene& scene, std::initializer_list<Coord> free) {
    Tessaroo::BlockBoard* board = scene.round->blockBoard;
    Tessaroo::GridPool* pool = Tessaroo::GridPool::Instance(scene.app);
    for (int i = 0; i < 64; ++i) {
        const Coord c = Coord::FromIndex(i);
        bool keep = false;
        for (const Coord& f : free) keep = keep || (f.x == c.x && f.y == c.y);
        if (!keep && !board->GetGrid(c)) board->PutGrid(c, pool->Get());
    }
}

// Holder i gets `types[i]` (-1 empties it), without the grow-in.
inline void SetPieces(GameScene& scene, std::initializer_list<int> types) {
    int i = 0;
    for (int type : types) {
        Tessaroo::WoodBlock* block = scene.Block(i);
        block->DeleteGrids();
        block->ClearBlock();
        block->SetIndex(i);
        if (type >= 0) block->CreateNext(false, type, "");
        ++i;
    }
}

}  // namespace roundtest
