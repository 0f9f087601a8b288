#pragma once

#include <atomic>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/PngFile.h"

namespace engine {

// Pictures decoded on threads of their own while the launch goes on (the
// store opens, the display connects), so the first frame finds them ready
// instead of decoding them one after the other. A picture no thread has
// started on when it is asked for is decoded by the caller, not waited for.
class SpritePreload {
public:
    struct Decoded {
        std::optional<DecodedPng> image;
        std::string error;  // why there is no image
    };

    SpritePreload() = default;
    ~SpritePreload();
    SpritePreload(const SpritePreload&) = delete;
    SpritePreload& operator=(const SpritePreload&) = delete;

    // Two threads finish a first screen's pictures well within the rest of
    // a launch; more would only cost their own start.
    static constexpr unsigned THREADS = 2;

    // Starts decoding the files on up to `threads` threads, never more than
    // the machine has cores besides the caller's (but at least one). Once
    // until Stop.
    void Start(std::vector<std::filesystem::path> files, unsigned threads = THREADS);
    // The decode of a file Start was given, once: waited for when a thread
    // has it in hand. Nothing for any other file, or the second time.
    std::optional<Decoded> Take(const std::filesystem::path& file);
    // Waits for the threads and lets go of what nobody took.
    void Stop();

    bool Started() const { return !_slots.empty(); }

private:
    struct Slot {
        std::filesystem::path file;
        std::atomic<bool> claimed{false};  // a thread or Take has begun its decode
        bool taken = false;                // Take handed it out (the caller's thread only)
        std::promise<Decoded> promise;
        std::future<Decoded> future = promise.get_future();
    };

    void Work();

    std::vector<Slot> _slots;
    std::atomic<std::size_t> _next{0};
    std::vector<std::thread> _workers;
};

}  // namespace engine
