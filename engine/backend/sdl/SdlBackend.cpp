#include "engine/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/backend/sdl/NoDisplayError.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/VideoStartEnvironment.h"
#include "engine/core/App.h"
#include "engine/input/InputRouter.h"
#include "engine/os/UrlOpener.h"

namespace engine {

namespace {

constexpr int MINIMUM_WINDOW_SIDE = 64;
// The longest timed wait (SDL counts its milliseconds in an int); a moment
// further away costs a frame an hour.
constexpr double LONGEST_TIMED_WAIT = 3600;

bool DrawsOffScreen(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy";
}

}  // namespace

SdlBackend::SdlBackend(App& app, SdlOptions options) : _options(std::move(options)) {
    if (!(_options.step > 0)) _options.step = 1.0 / 60;
    _step = _options.virtualClock ? _options.step : FramePacer::TARGET_FRAME_SECONDS;
    try {
        OpenVideo();
        OpenWindow();
        SyncScreenSize(app);
        _painter = std::make_unique<SdlPainter>(_renderer, app);
        // Links (the store page) open in the desktop's browser or store app.
        app.Extension<UrlOpener>().SetHandler([](std::string_view url) {
            const std::string link(url);
            return SDL_OpenURL(link.c_str()) == 0;
        });
    } catch (...) {
        Close();
        throw;
    }
}

SdlBackend::~SdlBackend() {
    Close();
}

void SdlBackend::Close() {
    _audio.reset();
    _painter.reset();
    DropCanvas();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    _renderer = nullptr;
    _window = nullptr;
    if (_videoOpen) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoOpen = false;
    // Subsystems count their users: another window may still need SDL.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlBackend::OpenVideo() {
    const char* fromEnvironment = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool asked = !_options.videoDriver.empty() || (fromEnvironment && *fromEnvironment);
    // A casual game should not switch off the desktop's compositor.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!_options.videoDriver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, _options.videoDriver.c_str(),
                                SDL_HINT_OVERRIDE);
    }
    bool failed = false;
    {
        const VideoStartEnvironment quickStart;
        failed = SDL_InitSubSystem(SDL_INIT_VIDEO) != 0;
    }
    if (!_options.videoDriver.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (failed) {
        throw NoDisplayError(std::string("no display to open a window on (") + SDL_GetError() +
                             ")");
    }
    _videoOpen = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    _videoDriver = driver ? driver : "";
    // SDL falls back to drawing off screen; nobody could see or touch that window.
    if (!asked && DrawsOffScreen(_videoDriver)) {
        const char* display = std::getenv("DISPLAY");
        throw NoDisplayError(
            "no display to open a window on (DISPLAY is " +
            (display && *display ? "'" + std::string(display) + "'" : std::string("not set")) +
            ", and SDL found only its '" + _videoDriver + "' driver)");
    }
}

void SdlBackend::OpenWindow() {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (_options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, _options.width, _options.height, flags);
    if (!_window) {
        throw NoDisplayError(std::string("cannot open a window (") + SDL_GetError() + ")");
    }
    SDL_SetWindowMinimumSize(_window, MINIMUM_WINDOW_SIDE, MINIMUM_WINDOW_SIDE);
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
    if (_options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    // Asked for a GL drawn on the CPU: SDL's own software renderer does the
    // same pictures cheaper, without loading the GL at all.
    if (SoftwareGlRequested()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, rendererFlags);
    if (_renderer && RendersInSoftwareGl()) {
        // A GL rasterised on the CPU (llvmpipe under Xvfb, a machine without
        // a driver) costs more time and three times the memory of SDL's own
        // software renderer for the same pictures.
        SDL_DestroyRenderer(_renderer);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, rendererFlags);
    }
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        throw std::runtime_error(std::string("cannot draw in the window (") + SDL_GetError() + ")");
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    _rendererName = info.name ? info.name : "";
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

bool SdlBackend::SoftwareGlRequested() {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::string_view(forced) != "0") return true;
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    return gallium &&
           (std::string_view(gallium) == "llvmpipe" || std::string_view(gallium) == "softpipe");
}

bool SdlBackend::RendersInSoftwareGl() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) != 0 || !info.name) return false;
    if (std::string_view(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return false;
    const unsigned char* name = getString(GL_RENDERER_NAME);
    if (!name) return false;
    const std::string_view renderer(reinterpret_cast<const char*>(name));
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (renderer.find(soft) != std::string_view::npos) return true;
    }
    return false;
}

double SdlBackend::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

WindowMetrics SdlBackend::Metrics() const {
    WindowMetrics m;
    SDL_GetWindowSize(_window, &m.windowWidth, &m.windowHeight);
    if (SDL_GetRendererOutputSize(_renderer, &m.pixelWidth, &m.pixelHeight) != 0) {
        m.pixelWidth = m.windowWidth;
        m.pixelHeight = m.windowHeight;
    }
    return m;
}

void SdlBackend::SyncScreenSize(App& app) {
    const WindowMetrics m = Metrics();
    if (m.pixelWidth > 0 && m.pixelHeight > 0) app.SetScreenSize(m.pixelWidth, m.pixelHeight);
}

int SdlBackend::BakedCopies() const {
    return _painter ? _painter->Baked().CopiesDrawn() : 0;
}

bool SdlBackend::AudioOpen() const {
    return _audio && _audio->IsOpen();
}

void SdlBackend::RequestQuit() {
    _quitRequested = true;
}

void SdlBackend::BeginQuit(App& app) {
    if (_quitting) return;
    _quitting = true;
    // The game saves on focus loss, as a phone would pause it; this frame delivers it.
    if (app.HasFocus()) app.Input().Focus(false);
}

bool SdlBackend::Handle(App& app, const SDL_Event& event) {
    using Kind = InputAction::Kind;
    const InputAction action = _input.Translate(event, Metrics());
    switch (action.kind) {
        case Kind::None:
            return false;
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
        case Kind::Back:
        case Kind::Focus:
            if (_options.virtualClock) return false;
            if (action.kind == Kind::PointerDown) {
                app.Input().PointerDown(action.pointerId, action.position);
            } else if (action.kind == Kind::PointerMove) {
                app.Input().PointerMove(action.pointerId, action.position);
            } else if (action.kind == Kind::PointerUp) {
                app.Input().PointerUp(action.pointerId, action.position);
            } else if (action.kind == Kind::Back) {
                app.Input().BackKey();
            } else {
                app.Input().Focus(action.hasFocus);
            }
            _inputThisFrame = true;
            return true;
        case Kind::Resize:
            SyncScreenSize(app);
            break;
        case Kind::Redraw:
            break;
        case Kind::DeviceReset:
            _painter->DropTextures();
            DropCanvas();
            break;
        case Kind::Quit:
            _quitRequested = true;
            return true;
    }
    _redraw = true;
    _windowHoldsCanvas = false;
    _pacer.Wake();
    return true;
}

bool SdlBackend::Pump(App& app) {
    // The frame that delivered the quit's focus loss has run.
    if (_quitting) return false;
    _inputThisFrame = false;
    if (!_options.virtualClock && !_options.hostPaced) {
        _pacer.Plan(app.QuietFor());
        WaitForFrame(app);
    }
    // One pump reads what the display sent; SDL_PollEvent would read it
    // again for every event taken (a system call each, a few a frame in a drag).
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        Handle(app, event);
    }
    if (_quitRequested) BeginQuit(app);
    _step = _options.virtualClock ? _options.step : _pacer.BeginFrame(Now());
    return true;
}

void SdlBackend::WaitForFrame(App& app) {
    if (!_pacer.Idle()) {
        const double wait = _pacer.WaitBefore(Now());
        if (wait * 1000 >= 1) SDL_Delay(static_cast<Uint32>(wait * 1000));
        return;
    }
    // Asleep in the event wait until the app's next moment, or with nothing
    // pending until an event that matters: hovering the mouse runs no frame.
    SettleBackdrop();
    for (;;) {
        const double wait = _pacer.WaitBefore(Now());
        if (wait <= 0) return;
        SDL_Event event;
        int got = 0;
        if (std::isinf(wait)) {
            got = SDL_WaitEvent(&event);
            // A broken event queue must not turn the sleep into a spin.
            if (!got) SDL_Delay(static_cast<Uint32>(FramePacer::MAX_STEP_SECONDS * 1000));
        } else {
            // Rounded up: waking a hair early would cost a frame that finds nothing due.
            got = SDL_WaitEventTimeout(
                &event, static_cast<int>(std::ceil(std::min(wait, LONGEST_TIMED_WAIT) * 1000)));
        }
        if (!got || Handle(app, event)) return;
    }
}

bool SdlBackend::FrameDue(App& app) {
    _pacer.Plan(app.QuietFor());
    if (!_pacer.Idle() || _quitRequested || _pacer.WaitBefore(Now()) <= 0) return true;
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

double SdlBackend::IdleWait(App& app) {
    _pacer.Plan(app.QuietFor());
    return _pacer.Idle() ? _pacer.WaitBefore(Now()) : 0;
}

double SdlBackend::NextStep(App&) {
    return _step;
}

void SdlBackend::DropCanvas() {
    _windowHoldsCanvas = false;
    if (_canvas) SDL_DestroyTexture(_canvas);
    if (_backdrop) SDL_DestroyTexture(_backdrop);
    _canvas = nullptr;
    _backdrop = nullptr;
    _backdropStale = true;
}

namespace {

SDL_Texture* MakeTarget(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

}  // namespace

bool SdlBackend::EnsureCanvas() {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        return false;
    }
    if (_canvas && width == _canvasWidth && height == _canvasHeight) return true;
    DropCanvas();
    if (!_canvasUsable) return false;
    _canvas = MakeTarget(_renderer, width, height);
    if (!_canvas) {
        // Without render targets every frame is drawn whole, as before.
        _canvasUsable = false;
        return false;
    }
    _canvasWidth = width;
    _canvasHeight = height;
    return false;  // a new canvas holds nothing yet: draw it whole
}

bool SdlBackend::EnsureBackdrop() {
    if (_backdrop) return true;
    if (!_backdropUsable || !_canvas) return false;
    _backdrop = MakeTarget(_renderer, _canvasWidth, _canvasHeight);
    // Without it, a changed area is drawn from the bottom up.
    if (!_backdrop) _backdropUsable = false;
    _backdropStale = true;
    return false;
}

// What changed since the kept frame is drawn again into the canvas, which
// keeps the rest, and the canvas goes to the window. Under the changed areas
// the backdrop is copied, so only what moves is drawn: during a drag that is
// the piece, its preview and the lines it lights, wherever they are.
void SdlBackend::Draw(bool whole) {
    const bool kept = EnsureCanvas();
    _painter->NextFrame();
    _painter->ResetCount();
    _lastBackdropItemsPainted = 0;
    _lastDamage.reset();
    _lastDamageRects.clear();
    _pushed.clear();
    const int width = _snapshot.Width(), height = _snapshot.Height();
    if (!_canvas) {
        _painter->Paint(_snapshot, width, height);
        _lastItemsPainted = _painter->Count();
        return;
    }
    SDL_SetRenderTarget(_renderer, _canvas);
    if (!kept || whole) {
        _painter->Paint(_snapshot, width, height);
        // Drawn whole without the backdrop, which may now be out of date.
        _backdropStale = true;
    } else {
        _area = _diff.damage;
        _area.Clip(_canvasWidth, _canvasHeight);
        const std::vector<Rect>& rects = _area.Rects();
        _lastDamageRects = rects;
        _lastDamage = _area.Bounds();
        const std::vector<std::uint8_t>& inBackdrop = _plan.InBackdrop();
        const bool layered = EnsureBackdrop() || _backdrop;
        if (layered) {
            RepairBackdrop();
            _lastBackdropItemsPainted = _painter->Count();
            _painter->ResetCount();
            SDL_SetRenderTarget(_renderer, _canvas);
            SDL_RenderSetClipRect(_renderer, nullptr);
            // One rectangle after the other: where two overlap, the second
            // starts again from the backdrop rather than drawing twice.
            for (const Rect& r : rects) {
                const SDL_Rect area = WholePixels(r);
                SDL_RenderCopy(_renderer, _backdrop, &area, &area);
                _painter->Paint(_snapshot, width, height, &area, PaintPass::Over, &inBackdrop);
            }
        } else {
            _painter->Paint(_snapshot, width, height, rects, PaintPass::All, nullptr);
        }
    }
    _lastItemsPainted = _painter->Count();
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // SDL's software renderer keeps the window's pixels between presents:
    // once the whole canvas is there, the changed rectangles are enough, both
    // copied to the window's pixels and pushed from there to the screen.
    if (kept && !whole && _windowHoldsCanvas && _rendererName == "software") {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
        const bool samePixels = windowWidth == _canvasWidth && windowHeight == _canvasHeight;
        for (const Rect& r : _lastDamageRects) {
            const SDL_Rect area = WholePixels(r);
            SDL_RenderCopy(_renderer, _canvas, &area, &area);
            if (samePixels) _pushed.push_back(area);
        }
        if (_pushed.size() != _lastDamageRects.size()) _pushed.clear();
    } else {
        SDL_RenderCopy(_renderer, _canvas, nullptr, nullptr);
    }
    _windowHoldsCanvas = true;
}

// The first frame does not wait for the sound device: it opens once that frame
// is on screen. A sound asked for before then plays on the game clock, so it
// goes on from where it would be by now (the music loop is heard at once);
// without a device everything stays on that clock.
void SdlBackend::OpenAudio(App& app) {
    _audioTried = true;
    if (_options.virtualClock || _options.audioDriver == "none") return;
    _audio = std::make_unique<SdlAudioDevice>(app.Audio(), _options.audioDriver);
    if (!_audio->IsOpen()) {
        std::fprintf(stderr, "tessaroo: no sound device (%s); playing silently\n",
                     _audio->Problem().c_str());
    }
}

void SdlBackend::RepairBackdrop() {
    SDL_SetRenderTarget(_renderer, _backdrop);
    const int width = _snapshot.Width(), height = _snapshot.Height();
    const std::vector<std::uint8_t>& inBackdrop = _plan.InBackdrop();
    if (_backdropStale || _plan.BackdropWhole()) {
        _painter->Paint(_snapshot, width, height, nullptr, PaintPass::Backdrop, &inBackdrop);
        _backdropStale = false;
    } else if (!_plan.BackdropRepair().Empty()) {
        DamageRegion repair = _plan.BackdropRepair();
        repair.Clip(_canvasWidth, _canvasHeight);
        _painter->Paint(_snapshot, width, height, repair.Rects(), PaintPass::Backdrop, &inBackdrop);
    }
}

void SdlBackend::SettleBackdrop() {
    if (_settled || _redraw || !_snapshot.Taken() || !_canvas) return;
    _settled = true;
    if (!_plan.SettleAll(_snapshot.List(), _snapshot.Height())) return;
    if (!EnsureBackdrop() && !_backdrop) return;
    _painter->NextFrame();
    RepairBackdrop();
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
}

bool SdlBackend::PushChanges() {
    if (_pushed.empty()) return false;
    // The renderer draws into the window's pixels as its queue runs.
    if (SDL_RenderFlush(_renderer) != 0) return false;
    if (SDL_UpdateWindowSurfaceRects(_window, _pushed.data(), static_cast<int>(_pushed.size())) !=
        0) {
        _pushed.clear();
        return false;
    }
    return true;
}

void SdlBackend::Present(App& app) {
    const DrawList& list = app.LastDrawList();
    const int width = app.ScreenWidth(), height = app.ScreenHeight();
    _plan.Tick();
    // One comparison with the kept frame says both whether to draw and where.
    const bool whole = _options.virtualClock || _redraw;
    _snapshot.Compare(list, width, height, _diff);
    const bool changed = whole || _diff.Changes();
    if (!_options.virtualClock) _pacer.EndFrame(changed, _inputThisFrame);
    if (!changed) return;
    _plan.Plan(list, _snapshot.List(), height, _diff, whole);
    _snapshot.Take(list, width, height);
    _settled = false;
    Draw(whole || _diff.whole);
    if (!PushChanges()) SDL_RenderPresent(_renderer);
    _redraw = false;
    ++_drawnFrames;
    if (!_audioTried) OpenAudio(app);
}

std::optional<PixelImage> SdlBackend::ReadTarget(int width, int height) {
    PixelImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             width * 4) != 0) {
        std::fprintf(stderr, "tessaroo: cannot read the window's pixels (%s)\n", SDL_GetError());
        return std::nullopt;
    }
    // A screenshot is what the eye saw: the window has no see-through parts.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

std::optional<PixelImage> SdlBackend::ReadFrame() {
    if (!_snapshot.Taken()) return std::nullopt;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // The canvas holds what the window shows; without one, what was presented
    // is gone from the back buffer and the kept frame draws it again.
    const bool fromCanvas = _canvas && width == _canvasWidth && height == _canvasHeight;
    if (fromCanvas) {
        SDL_SetRenderTarget(_renderer, _canvas);
    } else {
        Draw(true);
    }
    std::optional<PixelImage> image = ReadTarget(width, height);
    if (fromCanvas) SDL_SetRenderTarget(_renderer, nullptr);
    return image;
}

std::optional<PixelImage> SdlBackend::ReadWindow() {
    if (!_snapshot.Taken()) return std::nullopt;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    SDL_SetRenderTarget(_renderer, nullptr);
    return ReadTarget(width, height);
}

std::optional<PixelImage> SdlBackend::ReadWholeRedraw() {
    if (!_snapshot.Taken()) return std::nullopt;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    SDL_Texture* scratch = MakeTarget(_renderer, width, height);
    if (!scratch) return std::nullopt;
    SDL_SetRenderTarget(_renderer, scratch);
    _painter->Paint(_snapshot, _snapshot.Width(), _snapshot.Height());
    std::optional<PixelImage> image = ReadTarget(width, height);
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_DestroyTexture(scratch);
    return image;
}

std::vector<std::uint8_t> SdlBackend::ReadPixels(App&, int x, int y, int w, int h) {
    std::vector<std::uint8_t> rgb;
    const std::optional<PixelImage> image = ReadFrame();
    if (!image) return rgb;
    const int left = std::max(0, x), top = std::max(0, y);
    const int right = std::min(image->width, x + w), bottom = std::min(image->height, y + h);
    for (int row = top; row < bottom; ++row) {
        for (int col = left; col < right; ++col) {
            const std::uint8_t* p = image->Pixel(col, row);
            rgb.insert(rgb.end(), p, p + 3);
        }
    }
    return rgb;
}

bool SdlBackend::SaveScreenshot(App&, const std::filesystem::path& file) {
    const std::optional<PixelImage> image = ReadFrame();
    if (!image) {
        std::fprintf(stderr, "tessaroo: no frame drawn yet to save as %s\n", file.c_str());
        return false;
    }
    if (!WritePng(file, *image)) {
        std::fprintf(stderr, "tessaroo: cannot write the screenshot %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
