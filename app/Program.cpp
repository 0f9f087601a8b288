#include "app/Program.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/DataFolder.h"
#include "app/DeviceModel.h"
#include "app/FrameLoop.h"
#include "app/LayoutReport.h"
#include "app/SessionRecording.h"
#include "app/StoreRecovery.h"
#include "app/demo/DemoScene.h"
#include "engine/audio/AudioPool.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/NoDisplayError.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SpritePreload.h"
#include "engine/core/App.h"
#include "engine/input/InputRouter.h"
#include "engine/os/UrlOpener.h"
#include "engine/render/Renderer.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/ReplayBackend.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TreeSprites.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/trace/Trace.h"
#include "engine/tween/TweenManager.h"
#include "game/playerdata/StoredKeyKinds.h"
#include "game/shell/GameComponents.h"
#include "game/shell/GameLinks.h"
#include "game/shell/ResourceCheck.h"

namespace Tessaroo {

namespace {

constexpr int DEFAULT_DEMO_FRAMES = 600;
constexpr engine::DateTime SCRIPT_START_TIME{2026, 3, 2, 10, 0, 0};  // a Monday

std::filesystem::path ResourceFolder(const CommandLine& c) {
    if (!c.resourceDir.empty()) return c.resourceDir;
    if (const char* env = std::getenv("TESSAROO_RESOURCES"); env && *env) return env;
    return TESSAROO_RESOURCE_DIR;
}

void ApplyStoreWrites(const CommandLine& c, engine::KeyValueStore& store) {
    for (const auto& [key, text] : c.storeWrites) {
        int number = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, number);
        const auto kind = KindOfStoredKey(key);
        if (kind != StoredKind::Text && !text.empty() && ec == std::errc() && ptr == end) {
            store.SetInt(key, number);
        } else {
            store.SetString(key, text);
        }
    }
    store.Flush();
}

// A window keeps the system's date-time unless --now pins it. A headless run counts days on
// the virtual clock, so its date-time is pinned at start and advances with it; a script
// starts on a fixed day, so it replays the same whatever day it runs.
// A recorded session is pinned too, whatever its clock, so its replay can start on
// the same second and count the same time.
void StartLocalTime(engine::Clock& clock, const CommandLine& c) {
    const bool scripted = !c.scriptFile.empty();
    const bool virtualClock = c.headless || c.autoplayRounds || c.printLayout || scripted;
    const bool pinned = virtualClock || !c.recordFile.empty();
    if (c.now) {
        clock.SetNow(*c.now);
    } else if (scripted) {
        clock.SetNow(SCRIPT_START_TIME);
    } else if (pinned) {
        clock.SetNow(engine::Clock::SystemNow());
    }
    if (pinned) clock.SetRealtimeSource([&clock] { return clock.Time(); });
}

void RegisterComponents(engine::App& app) {
    engine::RegisterEngineComponents(app.Registry());
    RegisterGameComponents(app.Registry());
    RegisterDemoComponents(app.Registry());
}

// Every file the game may load later is checked before the first frame, so a
// broken one stops the launch with its name rather than a screen later on.
bool CheckResources(const engine::AppConfig& config) {
    engine::App scratch(engine::AppConfig{.resourceDir = config.resourceDir});
    RegisterComponents(scratch);
    const ResourceCheck::Problems problems = ResourceCheck::AllProblems(scratch);
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "tessaroo: bad game data: %s\n", problem.c_str());
    }
    return problems.empty();
}

std::size_t CountNodes(const engine::Node& node) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) n += CountNodes(*node.Child(i));
    return n;
}

int RunFrames(engine::App& app, engine::HeadlessBackend& backend, int frames) {
    for (int i = 0; i < frames && !app.QuitRequested() && backend.Pump(app); ++i) {
        app.Frame(backend.NextStep(app));
        backend.Present(app);
    }
    if (app.QuitRequested() && app.HasFocus()) app.NotifyFocus(false);
    std::printf("ran %d frames (%.2f s of virtual time) in scene \"%s\"\n", frames,
                app.GetClock().Time(), app.Scenes().ActiveSceneName().c_str());
    std::printf("  %zu nodes, %zu draw items in the last frame, %zu tweens running\n",
                CountNodes(app.SceneRoot()) - 1, app.LastDrawList().items.size(),
                app.Tweens().ActiveCount());
    std::printf("  pending: %s\n", app.DescribePending().c_str());
    PrintDemoSummary(app);
    return 0;
}

std::filesystem::path ShotsFolder(const CommandLine& c) {
    if (c.shotsDir.empty()) return std::filesystem::current_path();
    std::error_code ec;
    std::filesystem::create_directories(c.shotsDir, ec);
    if (ec) {
        throw std::runtime_error("cannot make the screenshot folder " + c.shotsDir + ": " +
                                 ec.message());
    }
    return c.shotsDir;
}

int RunScript(engine::App& app, engine::Backend& backend, const CommandLine& c) {
    const engine::ScenarioScript script = engine::ScenarioScript::Load(c.scriptFile);
    engine::ScenarioRunner runner(app, backend, ShotsFolder(c));
    if (auto failure = runner.Run(script)) {
        std::fprintf(stderr, "FAILED %s\n", failure->c_str());
        return 1;
    }
    std::printf("passed %s: %zu steps, %d frames (%.2f s of virtual time)\n", c.scriptFile.c_str(),
                script.steps.size(), runner.FramesRun(), app.GetClock().Time());
    return 0;
}

// A launch goes through the loading scene; scripts and the layout report begin in the
// game scene, as they always have. --scene wins either way.
std::string FirstScene(const CommandLine& c) {
    if (c.scene) return *c.scene;
    if (c.printLayout || !c.scriptFile.empty()) return "Game";
    return "Loading";
}

// Starts the scene and runs the first frame, which brings it in; scripts begin on it.
void StartScene(engine::App& app, engine::Backend& backend, const std::string& scene) {
    app.Scenes().LoadScene(scene);
    app.Frame(backend.NextStep(app));
    backend.Present(app);
}

void StartScene(engine::App& app, engine::Backend& backend, const CommandLine& c) {
    StartScene(app, backend, FirstScene(c));
}

// The first scene's pictures decode on other threads while the store opens
// and the display connects, so the window's first frame finds them ready.
void PreloadSprites(engine::App& app, const std::string& scene) {
    engine::Resources& resources = app.GetResources();
    std::vector<std::string> sprites;
    try {
        sprites = engine::TreeSprites(resources.LoadJson("Scenes/" + scene));
    } catch (const engine::ResourceError&) {
        return;  // loading the scene says what is wrong with it
    }
    std::vector<std::filesystem::path> files;
    for (const std::string& sprite : sprites) {
        try {
            files.push_back(resources.Resolve(sprite, {".png"}));
        } catch (const engine::ResourceError&) {
            // Reported where it is drawn, as without the preload.
        }
    }
    app.Extension<engine::SpritePreload>().Start(std::move(files));
}

// The bot plays the rounds asked for; a round that makes no progress for
// this long (virtual time) is a fault, not a slow player.
constexpr int AUTOPLAY_STALL_FRAMES = 60 * 60 * 5;

int RunAutoplay(engine::App& app, engine::HeadlessBackend& backend, int rounds, bool challenge) {
    Autoplay bot(app, challenge);
    while (bot.RoundsDone() < rounds) {
        if (app.QuitRequested() || !backend.Pump(app)) break;
        app.Frame(backend.NextStep(app));
        backend.Present(app);
        bot.Step();
        if (auto report = bot.TakeReport()) {
            nlohmann::json line = {{"round", report->round}, {"score", report->score},
                                   {"best", report->best},   {"drops", report->drops},
                                   {"scene", report->scene}, {"time", app.GetClock().Time()}};
            if (report->won) line["won"] = *report->won;
            // Timings differ between runs: they go to stderr, stdout stays replayable.
            std::fprintf(stderr,
                         "tessaroo: round %d: saving after each drop took %.3f ms on average, "
                         "%.3f ms at most, over 1 ms %d times\n",
                         report->round, report->saveMeanMs, report->saveMaxMs, report->savesOverMs);
            std::printf("%s\n", line.dump().c_str());
            std::fflush(stdout);
        }
        if (bot.IdleFrames() > AUTOPLAY_STALL_FRAMES) {
            std::fprintf(stderr,
                         "tessaroo: autoplay made no progress for %d frames in scene \"%s\"\n",
                         AUTOPLAY_STALL_FRAMES, app.Scenes().ActiveSceneName().c_str());
            return 1;
        }
    }
    if (app.HasFocus()) app.NotifyFocus(false);
    return 0;
}

// One line on standard error: how loud the mix got and whether anything clipped.
void ReportAudio(const engine::AudioPool& pool) {
    const engine::AudioPool::MixStats stats = pool.Stats();
    auto decibels = [](float level) { return level > 0 ? 20 * std::log10(level) : -120.0f; };
    std::fprintf(
        stderr,
        "audio meter: %llu samples, peak %.1f dBFS, %llu clamped, limiter down to %.1f dB\n",
        static_cast<unsigned long long>(stats.samples), decibels(stats.peak),
        static_cast<unsigned long long>(stats.clamped), decibels(stats.minGain));
}

int RunHeadless(engine::App& app, const CommandLine& c) {
    engine::HeadlessBackend backend;
    if (c.audioMeter) backend.MixAudio(app);
    // Soak runs and tools are stopped with SIGTERM: they end as a closed window does.
    backend.StopOnTermSignal();
    StartScene(app, backend, c);
    const int status =
        c.autoplayRounds       ? RunAutoplay(app, backend, *c.autoplayRounds, c.autoplayChallenge)
        : c.scriptFile.empty() ? RunFrames(app, backend, c.frames.value_or(DEFAULT_DEMO_FRAMES))
                               : RunScript(app, backend, c);
    if (c.audioMeter) ReportAudio(app.Audio());
    return status;
}

// The scene laid out for the screen after its first frame, printed as one JSON object.
int PrintLayout(engine::App& app, const CommandLine& c) {
    engine::HeadlessBackend backend;
    StartScene(app, backend, c);
    // The scene came in at the end of that frame; its controller lays it out in the next.
    app.Frame(backend.NextStep(app));
    std::printf("%s\n", LayoutReport(app).dump().c_str());
    return 0;
}

// Null, said why, when there is no display.
std::unique_ptr<engine::SdlBackend> OpenWindow(engine::App& app,
                                               const engine::SdlOptions& options) {
    try {
        return std::make_unique<engine::SdlBackend>(app, options);
    } catch (const engine::NoDisplayError& e) {
        std::fprintf(stderr,
                     "tessaroo: %s\n"
                     "  To run without a window: tessaroo --headless --frames 600, or\n"
                     "  tessaroo --headless --script FILE (see --help)\n",
                     e.what());
        return nullptr;
    }
}

// With `checkAfterFirstFrame`, the player's window shows the loading screen
// before the rest of the game's files are read through: a broken one still
// stops the launch, naming itself, a frame later, and no progress is kept.
int RunWindow(engine::App& app, const CommandLine& c,
              const engine::AppConfig* checkAfterFirstFrame = nullptr) {
    engine::SdlOptions options;
    options.width = c.width;
    options.height = c.height;
    options.virtualClock = !c.scriptFile.empty();
#ifdef __EMSCRIPTEN__
    options.hostPaced = true;  // the page's animation frame
#endif
    std::unique_ptr<engine::SdlBackend> window = OpenWindow(app, options);
    if (!window) return 1;
    StartScene(app, *window, c);
    // What the first frame did not draw is not kept.
    if (app.HasExtension<engine::SpritePreload>()) app.Extension<engine::SpritePreload>().Stop();
    if (!c.scriptFile.empty()) return RunScript(app, *window, c);
    // StartScene presented the first frame.
    if (checkAfterFirstFrame && !CheckResources(*checkAfterFirstFrame)) {
        throw std::runtime_error("stopped: the game's files named above are broken");
    }
    RunFrameLoop(app, *window);
    return 0;
}

// The recorded frames again, each with its step and input; in the window at the
// recorded pace, for a person to watch.
int RunReplay(engine::App& app, const CommandLine& c, const engine::Recording& recording,
              const RecordedStart& start) {
    std::unique_ptr<engine::Backend> inner;
    if (c.headless) {
        inner = std::make_unique<engine::HeadlessBackend>();
    } else {
        engine::SdlOptions options;
        options.width = start.width;
        options.height = start.height;
        options.virtualClock = true;  // the recording is the player
        inner = OpenWindow(app, options);
        if (!inner) return 1;
        // What the session opened (the store page) is not opened again.
        app.Extension<engine::UrlOpener>().SetHandler([](std::string_view) { return true; });
    }
    engine::ReplayBackend replay(*inner, recording, !c.headless);
    replay.QueueNextFrame(app);
    StartScene(app, replay, start.scene);
    while (!app.QuitRequested() && replay.Pump(app)) {
        app.Frame(replay.NextStep(app));
        replay.Present(app);
    }
    if (recording.end && !recording.end->focus && app.HasFocus()) app.NotifyFocus(false);
    return 0;
}

// Whether the replay ended as the session did, said either way.
int JudgeReplay(engine::App& app, const CommandLine& c, const engine::Recording& recording,
                const std::filesystem::path& dataFolder) {
    const auto frames = app.GetClock().FrameCount();
    if (!recording.end) {
        std::printf(
            "replayed %s: %llu frames; the recording stops without its end line (the "
            "session crashed or was killed), so there is nothing to compare\n",
            c.replayFile.c_str(), static_cast<unsigned long long>(frames));
        return 0;
    }
    if (auto differs = CompareEnds(*recording.end, SessionEnd(app, dataFolder))) {
        std::fprintf(stderr, "tessaroo: the replay of %s did not end as the session did: %s\n",
                     c.replayFile.c_str(), differs->c_str());
        return 1;
    }
    std::printf(
        "replayed %s: %llu frames (%.2f s of game time), the store and analytics as "
        "recorded\n",
        c.replayFile.c_str(), static_cast<unsigned long long>(frames), app.GetClock().Time());
    return 0;
}

}  // namespace

int RunProgram(const CommandLine& c) {
    try {
        const bool scripted = !c.scriptFile.empty();
        engine::AppConfig config;
        config.resourceDir = ResourceFolder(c);
        // A replay is checked before anything is made, and starts where its session did.
        std::optional<engine::Recording> recording;
        std::optional<RecordedStart> recorded;
        if (!c.replayFile.empty()) {
            recording = engine::Recording::Load(c.replayFile);
            recorded = CheckRecording(*recording, config.resourceDir, c.replayFile);
        }
        DataFolder data(c.dataDir, scripted || recording);
        if (recording) RestoreDataFolder(*recording, data.Path());
        config.device.model = ReadDeviceModel(config.resourceDir, config.device.model);
        // Scripts replay exactly; play is seeded from the clock.
        config.seed =
            recorded
                ? recorded->seed
                : c.seed.value_or(scripted ? 1 : static_cast<std::uint64_t>(std::time(nullptr)));
        config.screenWidth = recorded ? recorded->width : c.width;
        config.screenHeight = recorded ? recorded->height : c.height;
        config.dataFolder = data.Path();
        const bool window = !c.printLayout && !c.headless && !c.autoplayRounds && !scripted;
#ifdef __EMSCRIPTEN__
        const bool checkInWindow = false;  // the page's frames start in the browser's time
#else
        const bool checkInWindow = window && !recording;
#endif
        if (!checkInWindow && !CheckResources(config)) return 1;
        config.stopOnResourceFailure = true;
        // On the heap: in a browser the frames go on after this call's stack is gone.
        const auto appOwner = std::make_unique<engine::App>(config);
        engine::App& app = *appOwner;
        if (recorded) {
            app.GetClock().SetNow(recorded->start);
            app.GetClock().SetRealtimeSource([&clock = app.GetClock()] { return clock.Time(); });
        } else {
            StartLocalTime(app.GetClock(), c);
        }
        if (!c.traceFile.empty()) app.Extension<engine::Trace>().WriteTo(c.traceFile);
        // Not on a page, which has no threads to decode on (checkInWindow is false there).
        if (checkInWindow) PreloadSprites(app, FirstScene(c));
        RegisterComponents(app);
        LinkGameSubsystems(app);
        OpenPlayerStore(app, data.StoreFile(), window);
        if (!recording) ApplyStoreWrites(c, app.Store());
        std::unique_ptr<engine::Recorder> recorder;
        if (!c.recordFile.empty()) {
            recorder = std::make_unique<engine::Recorder>(
                app, c.recordFile,
                RecordingHeader(c, config.seed, app.GetClock().Now(), FirstScene(c),
                                config.resourceDir, data.Path()));
        }

        try {
            const int status = recording       ? RunReplay(app, c, *recording, *recorded)
                               : c.printLayout ? PrintLayout(app, c)
                               : c.headless || c.autoplayRounds
                                   ? RunHeadless(app, c)
                                   : RunWindow(app, c, checkInWindow ? &config : nullptr);
            // However the run ended (the last frame, a script, closing the window), progress is
            // kept.
            app.Store().Flush();
            if (recorder) recorder->Finish(SessionEnd(app, data.Path()));
            if (recording && status == 0) return JudgeReplay(app, c, *recording, data.Path());
            return status;
        } catch (...) {
            // A run stopped by an error keeps the last flushed progress, not a half-made change.
            app.Store().Abandon();
            throw;
        }
    } catch (const engine::ResourceError& e) {
        std::fprintf(stderr, "tessaroo: bad game data: %s\n", e.what());
    } catch (const engine::StoreError& e) {
        std::fprintf(stderr, "tessaroo: cannot use the saved progress: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessaroo: %s\n", e.what());
    }
    return 1;
}

}  // namespace Tessaroo
