// tessaroo-floor: the least a window of the game's kind can cost, opened with
// the renderer the game would choose on the same machine.
//
//   tessaroo-floor bare|copy [--size WxH] [--frames N] [--sound FRAMES]
//
// bare: one frame cleared to a colour and presented, then it waits for
//       events with no timeout: the floor of memory and of launch to first frame.
// --sound FRAMES also keeps a sound device playing silence, in buffers of
//       FRAMES at 48 kHz stereo float, as the game's music keeps one busy:
//       the floor of idle CPU with the music on.
// copy: a window-sized texture drawn once; every batch of pointer motion
//       copies it to the window and presents: the floor of a drag frame.
// --frames N presents N frames at once and quits (a check that it runs).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

struct Options {
    bool copy = false;
    int width = 450, height = 800;
    int frames = 0;       // 0: run until told to quit
    int soundFrames = 0;  // 0: no sound device
};

bool ParseSize(const char* text, int& width, int& height) {
    return std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

bool Parse(int argc, char** argv, Options& options) {
    if (argc < 2) return false;
    const std::string_view mode = argv[1];
    if (mode != "bare" && mode != "copy") return false;
    options.copy = mode == "copy";
    for (int i = 2; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (flag == "--size") {
            if (!ParseSize(value, options.width, options.height)) return false;
        } else if (flag == "--frames") {
            options.frames = std::atoi(value);
            if (options.frames <= 0) return false;
        } else if (flag == "--sound") {
            options.soundFrames = std::atoi(value);
            if (options.soundFrames <= 0 || options.soundFrames > 32768) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool SoftwareGlRequested() {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    return forced && *forced && std::string_view(forced) != "0";
}

// The game's choice: a GL drawn on the CPU gives way to SDL's own software
// renderer; otherwise an accelerated one that waits for the display.
SDL_Renderer* OpenRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = nullptr;
    if (SoftwareGlRequested()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// A picture with something in every row, so no copy can be skipped as blank.
SDL_Texture* MakePicture(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer, texture);
    for (int y = 0; y < height; y += 8) {
        const Uint8 shade = static_cast<Uint8>(96 + (y * 128) / height);
        SDL_SetRenderDrawColor(renderer, shade, static_cast<Uint8>(shade * 3 / 4), 64, 255);
        const SDL_Rect band{0, y, width, 8};
        SDL_RenderFillRect(renderer, &band);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    return texture;
}

void FillSilence(void*, Uint8* stream, int bytes) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
}

// 0 when the device did not open.
SDL_AudioDeviceID OpenSound(int frames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(frames);
    wanted.callback = FillSilence;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device != 0) SDL_PauseAudioDevice(device, 0);
    return device;
}

void Show(SDL_Renderer* renderer, SDL_Texture* picture) {
    if (picture) {
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    } else {
        SDL_SetRenderDrawColor(renderer, 222, 184, 135, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(
            stderr, "usage: tessaroo-floor bare|copy [--size WxH] [--frames N] [--sound FRAMES]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tessaroo-floor: no display (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(
        "tessaroo-floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? OpenRenderer(window) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "tessaroo-floor: no window to draw in (%s)\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int width = options.width, height = options.height;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_Texture* picture = options.copy ? MakePicture(renderer, width, height) : nullptr;

    Show(renderer, picture);
    bool running = options.frames == 0;
    int status = 0;
    const SDL_AudioDeviceID sound = options.soundFrames > 0 ? OpenSound(options.soundFrames) : 0;
    if (options.soundFrames > 0 && sound == 0) {
        // A floor without its sound would measure less than it says.
        std::fprintf(stderr, "tessaroo-floor: no sound device (%s)\n", SDL_GetError());
        running = false;
        status = 1;
    }
    for (int i = 1; i < options.frames; ++i) Show(renderer, picture);
    while (running) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event)) break;
        bool moved = false, exposed = false;
        do {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_MOUSEMOTION) moved = true;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                exposed = true;
            }
        } while (SDL_PollEvent(&event));
        if (running && ((moved && picture) || exposed)) Show(renderer, picture);
    }
    if (sound != 0) SDL_CloseAudioDevice(sound);
    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
