#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/FramePacer.h"
#include "engine/backend/sdl/FrameSnapshot.h"
#include "engine/backend/sdl/LayerPlan.h"
#include "engine/backend/sdl/PixelImage.h"
#include "engine/backend/sdl/SdlInput.h"

namespace engine {

class SdlAudioDevice;
class SdlPainter;

struct SdlOptions {
    std::string title = "Tessaroo";
    int width = 450;  // window size in screen points
    int height = 800;
    // Scripts: fixed steps, every frame drawn, no sound, and the window's own
    // input ignored (the script is the player). A quit request still ends it.
    bool virtualClock = false;
    double step = 1.0 / 60;
    bool hidden = false;
    // Something else calls each frame at its own pace (a browser page's
    // animation frame): Pump never waits; FrameDue says when to skip one.
    bool hostPaced = false;
    bool vsync = true;
    std::string videoDriver;  // empty: SDL's choice (SDL_VIDEODRIVER still applies)
    std::string audioDriver;  // empty: SDL's choice; "none" opens no device

    // A window nobody sees, drawn by SDL's software renderer without a
    // display (its dummy video driver) and without sound: tests, benchmarks.
    static SdlOptions OffScreen(int width, int height) {
        SdlOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.vsync = false;
        options.videoDriver = "dummy";
        options.audioDriver = "none";
        return options;
    }
};

// The game in a window: SDL's renderer draws the app's draw list, its audio
// device mixes the pool, and mouse, touch, keys, focus and quit requests
// become the engine's input. A quit request (window closed, SIGTERM, SIGINT)
// is delivered as a focus loss; the frame after that, Pump answers false.
// Frames whose picture would not change are not drawn, and once nothing
// moves the loop sleeps in the event wait: until the app's next delayed call
// or timer, or with nothing pending until input, an expose, a resize or a
// focus change.
class SdlBackend : public Backend {
public:
    // Opens the window and sizes the app's screen to its pixels; the audio
    // device opens after the first frame is presented. Throws NoDisplayError when there is no
    // display to open it on. The app must outlive the backend: textures are looked up through it.
    SdlBackend(App& app, SdlOptions options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool Pump(App& app) override;
    // For a host that paces the frames: false while idle until an event
    // arrives or the app's next moment is due, as the desktop loop would sleep.
    bool FrameDue(App& app);
    // For a host that paces the frames: 0 while frames should come at the
    // frame rate; otherwise the seconds until the app's next moment, infinity
    // when nothing is pending (only an event brings the next frame).
    double IdleWait(App& app);
    double NextStep(App& app) override;
    void Present(App& app) override;
    bool Draws() const override { return true; }
    bool SaveScreenshot(App& app, const std::filesystem::path& file) override;
    std::vector<std::uint8_t> ReadPixels(App& app, int x, int y, int w, int h) override;

    // Asks for the same orderly end as closing the window.
    void RequestQuit();
    // The last presented frame read back from the renderer; nothing before the first.
    std::optional<PixelImage> ReadFrame();
    // The area the last drawn frame was painted again in (pixels from the
    // top-left), or nothing when it was drawn whole.
    const std::optional<Rect>& LastDamage() const { return _lastDamage; }
    // The same as the rectangles it was painted in; empty when drawn whole.
    const std::vector<Rect>& LastDamageRects() const { return _lastDamageRects; }
    // The rectangles the last drawn frame pushed to the screen (SDL's software
    // renderer); empty when it presented the whole window.
    const std::vector<SDL_Rect>& LastPushedRects() const { return _pushed; }
    // Items the last drawn frame drew on the canvas (over the backdrop, in
    // the damaged rectangles; all of them when drawn whole), and into the
    // backdrop where items settled into it or left it.
    int LastItemsPainted() const { return _lastItemsPainted; }
    int LastBackdropItemsPainted() const { return _lastBackdropItemsPainted; }
    // Sprites drawn over the backdrop by copying their bakes, since the start.
    int BakedCopies() const;
    // The kept frame drawn whole from the bottom up, as a check of what the
    // window shows; nothing before the first frame.
    std::optional<PixelImage> ReadWholeRedraw();
    // What the window itself holds, as presented last.
    std::optional<PixelImage> ReadWindow();
    // Items of the last drawn frame kept in the backdrop.
    std::size_t BackdropItems() const { return _plan.BackdropItems(); }
    // What is on screen stays as it is while the loop sleeps: all of it goes
    // into the backdrop now, so the next frames draw only what they change
    // over it. The loop calls it as it goes to sleep; the picture is unchanged.
    void SettleBackdrop();
    // Per item of the last drawn frame: 1 when it is in the backdrop.
    const std::vector<std::uint8_t>& InBackdrop() const { return _plan.InBackdrop(); }

    bool AudioOpen() const;
    // The sound device's own figures; nothing before it opens or without one.
    const SdlAudioDevice* AudioDevice() const { return AudioOpen() ? _audio.get() : nullptr; }
    bool Vsync() const { return _vsync; }
    const std::string& RendererName() const { return _rendererName; }
    const std::string& VideoDriver() const { return _videoDriver; }
    // Frames actually drawn; the others looked the same as the one on screen.
    int DrawnFrames() const { return _drawnFrames; }
    bool Idle() const { return _pacer.Idle(); }

private:
    void OpenVideo();
    void OpenAudio(App& app);
    void OpenWindow();
    void Close();
    // False for an event that means nothing to the game (hovering).
    bool Handle(App& app, const SDL_Event& event);
    void WaitForFrame(App& app);
    void BeginQuit(App& app);
    void SyncScreenSize(App& app);
    WindowMetrics Metrics() const;
    // The kept frame, whole or only where it changed since the frame before.
    void Draw(bool whole);
    // Pushes only the changed rectangles of the window's pixels to the screen;
    // false when the frame must be presented whole.
    bool PushChanges();
    // Draws the backdrop again where the plan says it changed (everywhere when stale).
    void RepairBackdrop();
    // False when the canvas is new or missing: the frame must be drawn whole.
    bool EnsureCanvas();
    // False when the backdrop is new or missing.
    bool EnsureBackdrop();
    void DropCanvas();
    // Reads the renderer's current target.
    std::optional<PixelImage> ReadTarget(int width, int height);
    static double Now();
    // The accelerated renderer turned out to be a GL drawn on the CPU.
    bool RendersInSoftwareGl() const;
    // The environment forces Mesa's CPU rasteriser (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER).
    static bool SoftwareGlRequested();

    SdlOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlPainter> _painter;
    std::unique_ptr<SdlAudioDevice> _audio;
    SdlInputTranslator _input;
    FramePacer _pacer;
    FrameSnapshot _snapshot;
    // The frame as last drawn, kept between frames so a change redraws only its part.
    SDL_Texture* _canvas = nullptr;
    int _canvasWidth = 0;
    int _canvasHeight = 0;
    bool _canvasUsable = true;
    // What has not changed for a while, drawn once; see LayerPlan.
    SDL_Texture* _backdrop = nullptr;
    bool _backdropUsable = true;
    bool _backdropStale = true;
    // Nothing was drawn since the kept frame settled into the backdrop.
    bool _settled = false;
    // The window shows the whole canvas as of the last frame.
    bool _windowHoldsCanvas = false;
    FrameDiff _diff;
    LayerPlan _plan;
    DamageRegion _area;  // scratch: a region in whole pixels
    std::optional<Rect> _lastDamage;
    std::vector<Rect> _lastDamageRects;
    std::vector<SDL_Rect> _pushed;
    int _lastItemsPainted = 0;
    int _lastBackdropItemsPainted = 0;
    std::string _rendererName;
    std::string _videoDriver;
    bool _vsync = false;
    bool _videoOpen = false;
    bool _audioTried = false;
    double _step = 0;
    bool _inputThisFrame = false;
    bool _redraw = true;
    bool _quitRequested = false;
    bool _quitting = false;
    int _drawnFrames = 0;
};

}  // namespace engine
