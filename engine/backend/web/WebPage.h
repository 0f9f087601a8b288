#pragma once

#include <cstdint>
#include <string>

namespace engine {

class App;
class SdlBackend;

// The game in a browser page. The page's animation frame runs the frames (a
// page may not block), the data folder lives in IndexedDB and is written back
// after every save, and a page that is hidden (another tab, the phone's home
// screen, a reload or a close) loses focus at once, so the round is saved
// before the browser stops the frames or the page goes.
class WebPage {
public:
    WebPage(App& app, SdlBackend& window);
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Hands the frames to the browser and never returns. When the game asks to
    // quit, the last frame saves as a closed window does and the frames stop.
    [[noreturn]] void Run();

    // The page was hidden or shown again (page.js reports it).
    void Hidden();
    void Shown();
    // Input arrived (page.js reports it): an idle or sleeping page runs frames at once again.
    void Woken();
    App& GetApp() const { return _app; }

private:
    static void FrameThunk(void* page);
    void Frame();
    void Stop();
    // Writes the data folder back to IndexedDB when the store saved since the last time.
    void PersistIfSaved();
    void ReportScene();
    // While idle the animation frame stops, which costs the browser a frame
    // each time: a timer brings the app's next moment, and with nothing
    // pending the loop sleeps until page.js reports input or the page is shown.
    void PaceForIdle();
    enum class Pace { Frames, Timer, Asleep };

    App& _app;
    SdlBackend& _window;
    std::uint64_t _persistedCommits = 0;
    bool _focusTakenByHide = false;
    Pace _pace = Pace::Frames;
    int _timerMilliseconds = 0;
    std::string _reportedScene;
};

}  // namespace engine
