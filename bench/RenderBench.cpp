/*
 * Times drawing and input at three levels: building the draw list, hit testing, and whole frames
 * during a drag. The first three benchmarks use a synthetic Screen of a chosen node count, built
 * before timing starts. The window benchmark plays the shipped Game scene through GameBench and
 * presents each frame with SDL, so its cost includes painting.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/GameBench.h"
#include "engine/backend/sdl/SdlBackend.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace {

using engine::Node;

// A screenful like the game's: a board of 64 cells, a tray, a few popups'
// worth of images and texts, on two cameras.
struct Screen {
    engine::App app{engine::AppConfig{}};

    explicit Screen(int nodes) {
        for (float depth : {0.0f, 10.0f}) {
            Node* n = app.SceneRoot().AddChild("Cam");
            n->localPosition = {360, 640, 10};
            auto* camera = n->AddComponent<engine::Camera>();
            camera->orthographicSize = 640;
            camera->depth = depth;
            // The camera at depth 0 sees only layer 0, the one at depth 10 only layer 5, so each
            // node belongs to one camera.
            camera->cullingMask = depth > 0 ? 1u << 5 : 1u << 0;
        }
        Node* panel = app.SceneRoot().AddChild("Panel");
        for (int i = 0; i < nodes; ++i) {
            Node* n = panel->AddChild("N" + std::to_string(i));
            // Columns repeat after 8 nodes and rows after 16, so node 128 lands on node 0 at (40,
            // 40); larger counts pile up in the same area instead of leaving it.
            n->localPosition = {float(i % 8) * 80 + 40, float(i / 8 % 16) * 80 + 40, 0};
            n->size = {76, 76};
            // Every third node, from node 0, goes to the second camera's layer.
            n->layer = i % 3 ? 0 : 5;
            n->raycastTarget = i % 2 == 0;
            if (i % 7 == 0) n->localEulerAngles.z = 15;
            n->AddComponent<engine::Image>()->sprite = "Sprites/cell" + std::to_string(i % 5);
            if (i % 4 == 0) n->AddComponent<engine::Text>()->text = std::to_string(i);
            if (i % 16 == 0) n->AddComponent<engine::Button>()->operation = "OnTap";
        }
        // One frame runs here so that first-frame work stays out of the timed loops.
        app.Frame(1.0 / 60);
    }
};

void BM_RendererBuild(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        screen.app.GetRenderer().Build();
        benchmark::DoNotOptimize(screen.app.LastDrawList().items.data());
    }
    state.counters["items"] = static_cast<double>(screen.app.LastDrawList().items.size());
}
BENCHMARK(BM_RendererBuild)->Arg(100)->Arg(500)->Arg(2000);

void BM_HitTest(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        // Sweeps the row y = 400 in steps of 13, up to 650, then starts again at 0, so the timing
        // covers hits across the columns and not one lucky spot.
        x = x > 640 ? 0 : x + 13;
        benchmark::DoNotOptimize(screen.app.Input().HitTest({x, 400}));
    }
}
BENCHMARK(BM_HitTest)->Arg(100)->Arg(500);

void BM_FrameWhileDragging(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    // The pointer goes down once and is never released, so every move in the loop counts as part
    // of the same press.
    screen.app.Input().PointerDown(0, {40, 40});
    float y = 40;
    for (auto _ : state) {
        y = y > 1200 ? 40 : y + 5;
        screen.app.Input().PointerMove(0, {40, y});
        screen.app.Frame(1.0 / 60);
    }
}
BENCHMARK(BM_FrameWhileDragging)->Arg(500);

// One frame of a drag in the window, drawn by SDL's software renderer off
// screen (the dummy video driver): the frame, the comparison with the one on
// screen, the backdrop and the moving items painted, the canvas put in the
// window. Arguments: cells on the board, then the window (0: 450x800, 1: 1080x1920).
void BM_WindowDragFrame(benchmark::State& state) {
    const bool large = state.range(1) != 0;
    const int width = large ? 1080 : 450, height = large ? 1920 : 800;
    engine::App app(benchgame::Config(width, height));
    std::unique_ptr<engine::SdlBackend> window;
    try {
        // The window takes the app by reference and is declared after it, so it is destroyed
        // first. A failure to create it skips the benchmark.
        window =
            std::make_unique<engine::SdlBackend>(app, engine::SdlOptions::OffScreen(width, height));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // GameBench runs this for every frame of its own, from loading the scene to lifting the piece,
    // so the window has presented all of them before timing starts.
    benchgame::GameBench game(app, [&] {
        app.Frame(benchgame::STEP);
        window->Present(app);
    });
    if (!game.Ready()) {
        state.SkipWithError("no round in the Game scene");
        return;
    }
    game.Fill(static_cast<int>(state.range(0)));
    game.StartDrag();
    game.Frames(30);  // what does not move settles into the backdrop
    double painted = 0;
    std::int64_t frames = 0;
    // Setup frames were drawn too, so only the difference from this count belongs to the loop.
    const int drawnBefore = window->DrawnFrames();
    for (auto _ : state) {
        game.DragStep();
        app.Frame(benchgame::STEP);
        window->Present(app);
        painted += window->LastItemsPainted();
        ++frames;
    }
    // A present may draw nothing when the frame matches the one on screen, which would make the
    // timing look too good. Each DragStep moves the finger by width / 150, 3 pixels at 450 wide,
    // so every timed frame should differ.
    if (window->DrawnFrames() - drawnBefore < frames) {
        state.SkipWithError("some drag frames were not drawn: the piece did not move");
    }
    state.counters["items"] = static_cast<double>(app.LastDrawList().items.size());
    // Average items painted per frame, to set against the full draw list in "items".
    state.counters["painted"] = frames ? painted / static_cast<double>(frames) : 0;
    state.counters["backdrop"] = static_cast<double>(window->BackdropItems());
    game.EndDrag();
}
BENCHMARK(BM_WindowDragFrame)
    ->Name("Render/WindowDragFrame")
    ->Args({0, 0})
    ->Args({32, 0})
    ->Args({60, 0})
    ->Args({0, 1})
    ->Args({32, 1})
    ->Args({60, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
