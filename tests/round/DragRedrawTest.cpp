// A drag in the real window (SDL's software renderer, off screen): each frame
// draws again, and pushes to the screen, only where the piece, its landing
// preview and the lines it lights were and are, over a kept backdrop, and the
// picture is the one a whole redraw from the bottom up gives, frame after frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "engine/backend/sdl/PixelImage.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "game/board/BlockBoard.h"
#include "game/board/DropHint.h"
#include "game/board/WoodBlock.h"
#include "game/board/WoodGrid.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using engine::Rect;
using roundtest::Coord;
using roundtest::GameScene;

// Pixels whose channels differ by more than `tolerance`.
int Differences(const engine::PixelImage& a, const engine::PixelImage& b, int tolerance) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
    int count = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (std::abs(int{a.rgba[i + k]} - int{b.rgba[i + k]}) > tolerance) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Screen boxes (pixels from the top-left) of what a drag moves: the piece's
// cells, the landing preview (the ghost of the cells it would fill, the
// markers) and the board's raised cells.
std::vector<Rect> MovingBoxes(GameScene& scene, Tessaroo::WoodBlock* block) {
    std::vector<Rect> boxes;
    engine::Renderer& renderer = scene.app.GetRenderer();
    const float height = static_cast<float>(scene.app.ScreenHeight());
    auto add = [&](const engine::Node* node) {
        if (!node->ActiveInHierarchy()) return;
        if (std::optional<Rect> r = renderer.ScreenRectOf(*node)) {
            boxes.push_back({r->x, height - (r->y + r->h), r->w, r->h});
        }
    };
    auto addTree = [&](auto& self, const engine::Node* node) -> void {
        if (node->GetComponent<engine::Image>()) add(node);
        for (std::size_t i = 0; i < node->ChildCount(); ++i) self(self, node->Child(i));
    };
    addTree(addTree, block->blockTransform ? block->blockTransform : block->GetNode());
    Tessaroo::BlockBoard* board = scene.round->blockBoard;
    for (Tessaroo::DropHint* hint : board->HintList()) addTree(addTree, hint->GetNode());
    for (const engine::Node* ghost : board->preGrids) {
        if (ghost) addTree(addTree, ghost);
    }
    for (int i = 0; i < 64; ++i) {
        const Tessaroo::WoodGrid* grid = board->GetGrid(Coord::FromIndex(i));
        if (grid && grid->IsPreShow()) addTree(addTree, grid->GetNode());
    }
    return boxes;
}

// The rectangle around all of `boxes`, `margin` wider each way.
Rect Around(const std::vector<Rect>& boxes, float margin) {
    if (boxes.empty()) return {};
    float left = boxes[0].x, top = boxes[0].y, right = left, bottom = top;
    for (const Rect& b : boxes) {
        left = std::min(left, b.x);
        top = std::min(top, b.y);
        right = std::max(right, b.x + b.w);
        bottom = std::max(bottom, b.y + b.h);
    }
    return {left - margin, top - margin, right - left + 2 * margin, bottom - top + 2 * margin};
}

bool Within(const Rect& r, const Rect& outer) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w &&
           r.y + r.h <= outer.y + outer.h;
}

float AreaOf(const std::vector<Rect>& rects, float margin) {
    float area = 0;
    for (const Rect& r : rects) area += (r.w + 2 * margin) * (r.h + 2 * margin);
    return area;
}

struct Dragging {
    GameScene scene;
    std::unique_ptr<engine::SdlBackend> window;
    Tessaroo::WoodBlock* block = nullptr;
    engine::Vec2 from;
    bool presenting = true;

    // With `shown` false, the window shows nothing until the round has settled.
    // Every cell is taken but the free ones; by default row 3 wants two cells:
    // a flat pair lights it (and the two columns).
    Dragging(int width, int height, bool shown = true,
             std::initializer_list<Coord> free = {{3, 0}, {3, 1}, {0, 5}, {0, 6}, {5, 5}, {6, 6}})
        : scene(width, height), presenting(shown) {
        window = std::make_unique<engine::SdlBackend>(scene.app,
                                                      engine::SdlOptions::OffScreen(width, height));
        Run(1.5);
        roundtest::FillAllBut(scene, free);
        roundtest::SetPieces(scene, {roundtest::FlatPair(scene), -1, -1, -1});
        Run(0.5);
        block = scene.Block(0);
        from = block->touchCamera->WorldToScreenPoint(block->GetNode()->WorldPosition());
        presenting = true;
    }
    void Step() {
        scene.app.Frame(roundtest::STEP);
        if (presenting) window->Present(scene.app);
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Step();
    }
};

TEST(DragRedrawTest, EveryLayeredFrameOfADragIsTheWholeRedraw) {
    Dragging drag(450, 800);
    engine::InputRouter& input = drag.scene.app.Input();
    input.PointerDown(0, drag.from);
    drag.Step();
    int partial = 0, checked = 0;
    // Up over the board and across it, slowly enough to stop on cells.
    for (int i = 0; i < 90; ++i) {
        const float t = static_cast<float>(i) / 90;
        input.PointerMove(0, {20 + 400 * t, drag.from.y + 250 + 200 * t});
        drag.Step();
        if (drag.window->LastDamage()) ++partial;
        if (i % 3 != 0 && i < 80) continue;
        const auto shown = drag.window->ReadFrame();
        const auto whole = drag.window->ReadWholeRedraw();
        ASSERT_TRUE(shown && whole);
        EXPECT_EQ(Differences(*shown, *whole, 0), 0) << "frame " << i << " of the drag";
        const auto window = drag.window->ReadWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(Differences(*window, *shown, 0), 0) << "frame " << i << " in the window";
        ++checked;
    }
    input.PointerUp(0, {420, drag.from.y + 450});
    for (int i = 0; i < 60; ++i) {
        drag.Step();
        const auto shown = drag.window->ReadFrame();
        const auto whole = drag.window->ReadWholeRedraw();
        ASSERT_TRUE(shown && whole);
        EXPECT_EQ(Differences(*shown, *whole, 0), 0) << "frame " << i << " after the drop";
    }
    EXPECT_GT(partial, 60) << "most drag frames draw only their changes";
    EXPECT_GT(drag.window->BakedCopies(), 200) << "the moving sprites are copied from their bakes";
    // 58 cells on the board, one item each, and the screen around them.
    EXPECT_GT(drag.window->BackdropItems(), 58u) << "the board's cells are kept";
    EXPECT_GT(checked, 30);
}

// The loop sleeps a few frames after the last change, far sooner than items
// settle into the backdrop frame by frame; as it goes to sleep everything on
// screen settles, so a drag right after draws only what moves from its first frame.
TEST(DragRedrawTest, AfterTheLoopSleepsADragDrawsOnlyWhatMovesFromItsFirstFrame) {
    Dragging drag(450, 800, false);
    drag.Step();  // drawn whole: every item is new
    const std::size_t items = drag.scene.app.LastDrawList().items.size();
    EXPECT_LT(drag.window->BackdropItems(), items / 2);
    const auto before = drag.window->ReadWindow();
    drag.window->SettleBackdrop();
    EXPECT_EQ(drag.window->BackdropItems(), items);
    const auto after = drag.window->ReadWindow();
    ASSERT_TRUE(before && after);
    EXPECT_EQ(Differences(*before, *after, 0), 0) << "settling changes nothing on screen";

    engine::InputRouter& input = drag.scene.app.Input();
    input.PointerDown(0, drag.from);
    for (int i = 0; i < 12; ++i) {
        input.PointerMove(0, {drag.from.x + 10 * i, drag.from.y + 20 * i});
        drag.Step();
        EXPECT_LT(drag.window->LastItemsPainted(), static_cast<int>(items) / 10)
            << "frame " << i << " of the drag drew items that did not move";
        const auto shown = drag.window->ReadFrame();
        const auto whole = drag.window->ReadWholeRedraw();
        ASSERT_TRUE(shown && whole);
        EXPECT_EQ(Differences(*shown, *whole, 0), 0) << "frame " << i << " of the drag";
    }
    input.PointerUp(0, {20, 20});
    drag.Run(0.5);
}

TEST(DragRedrawTest, ADragFrameRedrawsOnlyThePieceItsPreviewAndTheLitLines) {
    for (const auto& [width, height] : {std::pair{450, 800}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Dragging drag(width, height);
        engine::InputRouter& input = drag.scene.app.Input();
        const float unit = width / 450.0f;
        input.PointerDown(0, drag.from);
        drag.Step();
        input.PointerMove(0, {drag.from.x, drag.from.y + 250 * unit});
        drag.Run(0.6);  // the lifted piece settles under the finger, the rest settles too
        int measured = 0, lit = 0;
        std::vector<Rect> before = MovingBoxes(drag.scene, drag.block);
        for (int i = 0; i < 120; ++i) {
            const float t = static_cast<float>(i) / 120;
            input.PointerMove(0, {(40 + 370 * t) * unit, drag.from.y + (250 + 150 * t) * unit});
            drag.Step();
            const std::vector<Rect> now = MovingBoxes(drag.scene, drag.block);
            std::vector<Rect> moving = before;
            moving.insert(moving.end(), now.begin(), now.end());
            before = now;
            for (int k = 0; k < 64; ++k) {
                const auto* grid = drag.scene.round->blockBoard->GetGrid(Coord::FromIndex(k));
                if (grid && grid->IsPreShow()) {
                    ++lit;
                    break;
                }
            }
            const auto& rects = drag.window->LastDamageRects();
            if (rects.empty()) continue;  // a frame drawn whole, or none
            ++measured;
            // Inside what moved, and no bigger than it: the rest of the
            // screen, the board's other cells included, is left as it was.
            const float margin = 4 * unit;
            const Rect around = Around(moving, margin);
            for (const Rect& r : rects) {
                EXPECT_TRUE(Within(r, around))
                    << "frame " << i << ": damage " << r.x << "," << r.y << " " << r.w << "x" << r.h
                    << " outside the piece, its preview and the lit lines";
            }
            // And only those rectangles go from the window's pixels to the screen.
            const auto& pushed = drag.window->LastPushedRects();
            EXPECT_EQ(pushed.size(), rects.size()) << "frame " << i << " pushed the whole window";
            for (const SDL_Rect& p : pushed) {
                const Rect r{static_cast<float>(p.x), static_cast<float>(p.y),
                             static_cast<float>(p.w), static_cast<float>(p.h)};
                EXPECT_TRUE(Within(r, around)) << "frame " << i << ": pushed " << p.x << "," << p.y
                                               << " " << p.w << "x" << p.h;
            }
            EXPECT_LE(AreaOf(rects, 0), 1.5f * AreaOf(moving, margin)) << "frame " << i;
            EXPECT_LT(AreaOf(rects, 0), 0.2f * width * height) << "frame " << i;
            EXPECT_LT(drag.window->LastItemsPainted(),
                      static_cast<int>(drag.scene.app.LastDrawList().items.size()) / 3)
                << "frame " << i << " drew most of the screen's items again";
        }
        EXPECT_GT(measured, 100);
        EXPECT_GT(lit, 0) << "the drag passed where the pair completes a row";
        input.PointerUp(0, {20, 20});
        drag.Run(0.5);
    }
}

// The ghost is drawn before the cells, so the settled cells it slips under
// leave the backdrop, which is drawn again there. They stay out while the drag
// goes on: the ghost coming back, or moving on, mends nothing more.
TEST(DragRedrawTest, TheGhostPassingUnderSettledCellsMendsTheBackdropOnce) {
    // The pair fits in rows 3 and 5 but fills no line: each row and column keeps a hole.
    Dragging drag(450, 800, false, {{3, 0}, {3, 1}, {3, 4}, {5, 0}, {5, 1}, {5, 4}});
    drag.Step();
    drag.window->SettleBackdrop();
    engine::InputRouter& input = drag.scene.app.Input();
    input.PointerDown(0, drag.from);
    const engine::Node* ghost = drag.scene.round->blockBoard->preGrids[0];
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        int mended = 0, shown = 0;
        // Row by row over the board, back and forth.
        for (int i = 0; i < 240; ++i) {
            const int row = i / 30, column = pass % 2 ? 29 - i % 30 : i % 30;
            input.PointerMove(0, {30 + 13.0f * column, drag.from.y + 150 + 50.0f * row});
            drag.Step();
            mended += drag.window->LastBackdropItemsPainted();
            const bool ghostShown = ghost->ActiveInHierarchy();
            shown += ghostShown ? 1 : 0;
            if (!ghostShown && i % 8 != 0) continue;
            const auto frame = drag.window->ReadFrame();
            const auto whole = drag.window->ReadWholeRedraw();
            ASSERT_TRUE(frame && whole);
            EXPECT_EQ(Differences(*frame, *whole, 0), 0) << "frame " << i;
        }
        EXPECT_GT(shown, 2) << "the ghost came to both places";
        if (pass == 0) {
            EXPECT_GT(mended, 0) << "the cells beside the ghost left the backdrop";
        } else {
            EXPECT_EQ(mended, 0) << "the backdrop was drawn again";
        }
    }
    input.PointerUp(0, {20, 20});
    drag.Run(0.5);
}

}  // namespace
