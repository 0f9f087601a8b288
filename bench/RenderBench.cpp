#include <benchmark/benchmark.h>

#include <string>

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
            camera->cullingMask = depth > 0 ? 1u << 5 : 1u << 0;
        }
        Node* panel = app.SceneRoot().AddChild("Panel");
        for (int i = 0; i < nodes; ++i) {
            Node* n = panel->AddChild("N" + std::to_string(i));
            n->localPosition = {float(i % 8) * 80 + 40, float(i / 8 % 16) * 80 + 40, 0};
            n->size = {76, 76};
            n->layer = i % 3 ? 0 : 5;
            n->raycastTarget = i % 2 == 0;
            if (i % 7 == 0) n->localEulerAngles.z = 15;
            n->AddComponent<engine::Image>()->sprite = "Sprites/cell" + std::to_string(i % 5);
            if (i % 4 == 0) n->AddComponent<engine::Text>()->text = std::to_string(i);
            if (i % 16 == 0) n->AddComponent<engine::Button>()->operation = "OnTap";
        }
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
        x = x > 640 ? 0 : x + 13;
        benchmark::DoNotOptimize(screen.app.Input().HitTest({x, 400}));
    }
}
BENCHMARK(BM_HitTest)->Arg(100)->Arg(500);

void BM_FrameWhileDragging(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    screen.app.Input().PointerDown(0, {40, 40});
    float y = 40;
    for (auto _ : state) {
        y = y > 1200 ? 40 : y + 5;
        screen.app.Input().PointerMove(0, {40, y});
        screen.app.Frame(1.0 / 60);
    }
}
BENCHMARK(BM_FrameWhileDragging)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
