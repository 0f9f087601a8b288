// The audio thread's work per device buffer: the shipped music loop (and a
// clear over it) mixed at 48 kHz stereo, as the SDL callback asks for it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioPool.h"
#include "engine/audio/WavDecoder.h"

namespace {

std::shared_ptr<const engine::AudioClip> Shipped(const char* name) {
    std::string error;
    auto clip = engine::LoadWav(
        std::filesystem::path(TESSAROO_RESOURCE_DIR) / "Sounds" / (std::string(name) + ".wav"),
        error);
    if (!clip) throw std::runtime_error(error);
    return clip;
}

// Arguments: frames per buffer, and how many effects loop over the music.
void Mix(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    engine::AudioPool pool;
    pool.SetDeviceMixing(true);
    pool.Play(Shipped("Music"), 0.3f, true);
    const auto clear = Shipped("ClearLine");
    for (int i = 0; i < state.range(1); ++i) pool.Play(clear, 1, true);
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (auto _ : state) {
        pool.Mix(out.data(), frames, 48000, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * frames * 2);
}
BENCHMARK(Mix)->ArgNames({"frames", "effects"})->Args({2048, 0})->Args({2048, 1})->Args({2048, 3});

}  // namespace

BENCHMARK_MAIN();
