// One whole App::Frame of a busy screen: 200 active nodes drawn on a camera,
// 50 of them under endless tweens, a behaviour updating on every tenth; the
// shipped Game scene headless, its board empty to full, still or while a
// piece is dragged; and perf.sh's scripted drag over a nearly full board.
// Allocations are counted by replacing the global allocator in this program;
// "allocs_per_frame" must stay 0 in the steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/GameBench.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/scenario/ScenarioScript.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "game/round/RoundScenarioSteps.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using engine::Node;

// Nudges its node every frame, like a dragged piece following the finger.
class Wobble : public engine::Behaviour {
protected:
    void Update(float dt) override { GetNode()->localPosition.x += dt; }
};

void BM_Frame(benchmark::State& state) {
    const int nodeCount = 200;
    const int tweenCount = static_cast<int>(state.range(0));
    engine::App app{engine::AppConfig{}};
    Node* cameraNode = app.SceneRoot().AddChild("Camera");
    cameraNode->AddComponent<engine::Camera>()->orthographicSize = 640;
    Node* canvas = app.SceneRoot().AddChild("Canvas");
    for (int i = 0; i < nodeCount; ++i) {
        Node* n = canvas->AddChild("N" + std::to_string(i));
        n->localPosition = {float(i % 8) * 80 - 320, float(i / 8) * 48 - 600, 0};
        n->size = {76, 44};
        n->AddComponent<engine::Image>()->sprite = "Sprites/cell" + std::to_string(i % 4);
        if (i % 5 == 0) n->AddComponent<engine::Text>()->text = std::to_string(i);
        if (i % 10 == 0) n->AddComponent<Wobble>();
        if (i < tweenCount) {
            auto& tweens = app.Tweens();
            auto tween = i % 3 == 0   ? tweens.MoveY(n, n->localPosition.y + 30, 0.5f)
                         : i % 3 == 1 ? tweens.RotateZ(n, 90, 0.7f)
                                      : tweens.Fade(n, 0.3f, 0.7f);
            tween->SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutQuad);
        }
    }
    // Warm up: first frames grow the reusable buffers.
    for (int i = 0; i < 10; ++i) app.Frame(1.0 / 60);

    const long before = allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        app.Frame(1.0 / 60);
        ++frames;
    }
    const long made = allocations.load() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(made) / static_cast<double>(frames) : 0;
    state.counters["tweens"] = static_cast<double>(app.Tweens().ActiveCount());
    state.counters["items"] = static_cast<double>(app.LastDrawList().items.size());
}
BENCHMARK(BM_Frame)->Name("Frame/200nodes")->Arg(50)->Unit(benchmark::kMicrosecond);

// The shipped Game scene headless, `state.range(0)` cells of the board taken,
// while a piece is dragged over the board or while nothing moves.
void GameFrame(benchmark::State& state, bool dragging) {
    engine::App app(benchgame::Config(450, 800));
    benchgame::GameBench game(app, [&] { app.Frame(benchgame::STEP); });
    if (!game.Ready()) {
        state.SkipWithError("no round in the Game scene");
        return;
    }
    const int fill = static_cast<int>(state.range(0));
    game.Fill(fill);
    if (dragging) game.StartDrag();
    const long before = allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (dragging) game.DragStep();
        app.Frame(benchgame::STEP);
        ++frames;
    }
    const long made = allocations.load() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(made) / static_cast<double>(frames) : 0;
    state.counters["items"] = static_cast<double>(app.LastDrawList().items.size());
    state.counters["cells"] = fill;
    if (dragging) game.EndDrag();
}

void BM_GameFrameDragging(benchmark::State& state) {
    GameFrame(state, true);
}
BENCHMARK(BM_GameFrameDragging)
    ->Name("Frame/GameDrag")
    ->Arg(0)
    ->Arg(32)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond);

void BM_GameFrameStill(benchmark::State& state) {
    GameFrame(state, false);
}
BENCHMARK(BM_GameFrameStill)
    ->Name("Frame/GameStill")
    ->Arg(0)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond);

// The frames tools/perf/perf.sh times ("headless frame"), in one process: its
// board (51 cells, the tray as dealt), its pointer path, and each step run
// as the program runs it, through the scenario runner and the headless
// backend's present. What this costs beyond Frame/GameDrag is the script
// step and the present; what perf.sh reports beyond this is its processes'
// noise.
void BM_ScriptedDrag(benchmark::State& state) {
    engine::App app(benchgame::Config(450, 800));
    engine::HeadlessBackend backend;
    benchgame::GameBench game(app, [&] { backend.RunFrames(app, 1); });
    if (!game.Ready()) {
        state.SkipWithError("no round in the Game scene");
        return;
    }
    Tessaroo::AddRoundScenarioSteps(app);
    engine::ScenarioRunner runner(app, backend, {});
    const auto setup = engine::ScenarioScript::Parse(
        "round board oooooooo/o.oooooo/oo.ooooo/ooo.oooo/oooo.ooo/ooooo.../ooooo.../ooooo...\n"
        "wait 1.5\n"
        "down 97 625\n",
        "setup");
    if (auto failed = runner.Run(setup)) {
        state.SkipWithError(failed->c_str());
        return;
    }
    // perf.sh's k-th step; its path repeats every 300 steps.
    std::vector<engine::ScenarioScript> steps;
    for (int k = 1; k <= 300; ++k) {
        steps.push_back(engine::ScenarioScript::Parse("drag " +
                                                          std::to_string(100 + (k * 7) % 250) +
                                                          " " + std::to_string(300 + (k * 5) % 300),
                                                      "step"));
    }
    for (int k = 0; k < 300; ++k) runner.Run(steps[static_cast<std::size_t>(k)]);  // warm up
    const long before = allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (auto failed = runner.Run(steps[static_cast<std::size_t>(frames % 300)])) {
            state.SkipWithError(failed->c_str());
            break;
        }
        ++frames;
    }
    const long made = allocations.load() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(made) / static_cast<double>(frames) : 0;
    state.counters["items"] = static_cast<double>(app.LastDrawList().items.size());
}
BENCHMARK(BM_ScriptedDrag)->Name("Frame/ScriptedDrag")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
