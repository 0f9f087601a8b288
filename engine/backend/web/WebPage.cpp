#include "engine/backend/web/WebPage.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/App.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

WebPage::WebPage(App& app, SdlBackend& window) : _app(app), _window(window) {
    _persistedCommits = _app.Store().Commits();
    // page.js finds the page through this when the page is hidden or shown.
    EM_ASM({ Module.tessarooPage = $0; }, this);
}

void WebPage::Run() {
    // 0: the browser's own rate (its animation frame); true: this call never returns.
    emscripten_set_main_loop_arg(&WebPage::FrameThunk, this, 0, true);
    std::abort();  // not reached: the call above unwinds to the browser
}

void WebPage::FrameThunk(void* page) {
    static_cast<WebPage*>(page)->Frame();
}

void WebPage::Frame() {
    // While nothing moves, frames run only when the desktop's loop would wake:
    // the app's next moment, or an event (page.js brings the frames back).
    if (_pace != Pace::Frames && !_window.FrameDue(_app)) {
        PaceForIdle();
        return;
    }
    const double started = emscripten_get_now();
    if (_app.QuitRequested() || !_window.Pump(_app)) {
        Stop();
        return;
    }
    _app.Frame(_window.NextStep(_app));
    _window.Present(_app);
    PaceForIdle();
    PersistIfSaved();
    ReportScene();
    EM_ASM(
        {
            if (Module.tessarooFrameTimed) Module.tessarooFrameTimed($0);
        },
        emscripten_get_now() - started);
}

void WebPage::PaceForIdle() {
    const double wait = _window.IdleWait(_app);
    const Pace pace = wait <= 0 ? Pace::Frames : std::isinf(wait) ? Pace::Asleep : Pace::Timer;
    // Rounded up: a timer a hair early finds nothing due and waits again.
    const int milliseconds = pace == Pace::Timer ? static_cast<int>(std::ceil(wait * 1000)) : 0;
    if (pace == _pace && milliseconds == _timerMilliseconds) return;
    _pace = pace;
    _timerMilliseconds = milliseconds;
    if (pace == Pace::Frames) {
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    } else if (pace == Pace::Timer) {
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, milliseconds);
    } else {
        emscripten_pause_main_loop();
    }
}

void WebPage::Woken() {
    if (_pace == Pace::Frames) return;
    // Asleep, or the timer's next tick may be far away: a new loop starts on
    // the next animation frame, and the old one ends.
    _pace = Pace::Frames;
    _timerMilliseconds = 0;
    emscripten_cancel_main_loop();
    emscripten_set_main_loop_arg(&WebPage::FrameThunk, this, 0, false);
}

void WebPage::Stop() {
    // A quit the game asked for leaves as a closed window does: the round saves on focus loss.
    if (_app.HasFocus()) _app.NotifyFocus(false);
    try {
        _app.Store().Flush();
    } catch (const StoreError& e) {
        std::fprintf(stderr, "tessaroo: progress not saved: %s\n", e.what());
    }
    PersistIfSaved();
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.tessarooStopped) Module.tessarooStopped();
    });
}

void WebPage::Hidden() {
    // The browser stops the animation frame now, and a closing page gets no
    // more of them: the focus loss cannot wait for the next frame.
    if (_app.HasFocus()) {
        _app.NotifyFocus(false);
        _focusTakenByHide = true;
    }
    PersistIfSaved();
}

void WebPage::Shown() {
    if (_focusTakenByHide && !_app.HasFocus()) _app.NotifyFocus(true);
    _focusTakenByHide = false;
    // A page that slept while hidden draws again, and the focus gain may have started something.
    Woken();
}

void WebPage::PersistIfSaved() {
    const std::uint64_t commits = _app.Store().Commits();
    if (commits == _persistedCommits) return;
    _persistedCommits = commits;
    EM_ASM({ Module.tessarooPersist(); });
}

void WebPage::ReportScene() {
    const std::string& scene = _app.Scenes().ActiveSceneName();
    if (scene == _reportedScene) return;
    _reportedScene = scene;
    EM_ASM(
        {
            if (Module.tessarooSceneShown) Module.tessarooSceneShown(UTF8ToString($0));
        },
        scene.c_str());
}

}  // namespace engine

extern "C" {
EMSCRIPTEN_KEEPALIVE void tessaroo_page_hidden(engine::WebPage* page) {
    if (page) page->Hidden();
}
EMSCRIPTEN_KEEPALIVE void tessaroo_page_shown(engine::WebPage* page) {
    if (page) page->Shown();
}
EMSCRIPTEN_KEEPALIVE void tessaroo_page_woken(engine::WebPage* page) {
    if (page) page->Woken();
}
}
