#pragma once

// The shipped Game scene for the benchmarks: a round past the door with a
// dealt tray, a board filled to order and a piece that can be dragged.
#include <functional>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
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

namespace benchgame {

constexpr double STEP = 1.0 / 60;

inline engine::AppConfig Config(int width, int height) {
    engine::AppConfig config;
    config.resourceDir = TESSAROO_RESOURCE_DIR;
    config.screenWidth = width;
    config.screenHeight = height;
    return config;
}

class GameBench {
public:
    // `frame` runs one frame (a window presents it too); `app` is sized already.
    GameBench(engine::App& app, std::function<void()> frame) : _app(app), _frame(std::move(frame)) {
        app.Store().Open({});
        app.Store().SetInt("NeedGuide", 0);
        app.Store().SetInt("CAN_GET_VERSION_REWARD1.0.0", 0);
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterGameComponents(app.Registry());
        app.Scenes().LoadScene("Game");
        Frames(150);  // the door opens, the tray fills
        engine::Node* node = app.FindNode("GameScene");
        _round = node ? node->GetComponent<Tessaroo::GameScene>() : nullptr;
    }

    bool Ready() const { return _round && _round->blockBoard; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) _frame();
    }
    // `cells` cells of the board taken: every other one up to 32 (no line
    // is ever full), then the rest in order; the tray holds one single cell.
    void Fill(int cells) {
        Tessaroo::BlockBoard* board = _round->blockBoard;
        Tessaroo::GridPool* pool = Tessaroo::GridPool::Instance(_app);
        for (int n = 0, i = 0; n < cells && i < 128; ++i) {
            const int index = i < 64 ? ((i / 8 + i % 8) % 2 == 0 ? i : -1) : i - 64;
            if (index < 0) continue;
            const Tessaroo::Coord c = Tessaroo::Coord::FromIndex(index);
            if (board->GetGrid(c)) continue;
            board->PutGrid(c, pool->Get());
            ++n;
        }
        // A single cell to drag, which fits wherever one cell is free.
        const Tessaroo::ShapeCatalogue& shapes =
            Tessaroo::BlockTypeConfig::Instance(_app).Catalogue();
        for (int i = 0; i < 3; ++i) {
            Tessaroo::WoodBlock* block = _round->GetBlock(i);
            block->DeleteGrids();
            block->ClearBlock();
            block->SetIndex(i);
            for (int type = 0; i == 0 && type < shapes.Count(); ++type) {
                if (shapes.Shape(type)->CellCount() != 1) continue;
                block->CreateNext(false, type, "");
                break;
            }
        }
        Frames(60);
    }
    // Presses the first tray piece and lifts it over the board.
    void StartDrag() {
        Tessaroo::WoodBlock* block = _round->GetBlock(0);
        if (block && block->touchCamera) {
            _from = block->touchCamera->WorldToScreenPoint(block->GetNode()->WorldPosition());
        }
        _app.Input().PointerDown(0, _from);
        for (int i = 0; i < 30; ++i) {
            _app.Input().PointerMove(0, {_from.x, _from.y + i * _app.ScreenHeight() / 80.0f});
            _frame();
        }
    }
    // The finger a step further across the board.
    void DragStep() {
        const float width = static_cast<float>(_app.ScreenWidth());
        _x = _x > 0.9f * width ? 0.1f * width : _x + width / 150;
        _app.Input().PointerMove(0, {_x, _from.y + 0.375f * _app.ScreenHeight()});
    }
    void EndDrag() { _app.Input().PointerUp(0, {20, 20}); }

private:
    engine::App& _app;
    std::function<void()> _frame;
    Tessaroo::GameScene* _round = nullptr;
    engine::Vec2 _from{97, 175};
    float _x = 40;
};

}  // namespace benchgame
