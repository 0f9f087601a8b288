#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class App;

// What runs the frame loop: a window with real time, or none with virtual time.
class Backend {
public:
    virtual ~Backend() = default;
    // Feeds input to the app; false once the program should end.
    virtual bool Pump(App& app) = 0;
    // Seconds the next frame advances the clock by.
    virtual double NextStep(App& app) = 0;
    // Shows the app's last draw list.
    virtual void Present(App& app) = 0;
    // Whether frames become pictures (a window does; headless runs do not).
    virtual bool Draws() const = 0;
    // Writes the last presented frame as a PNG; false where nothing is drawn
    // or the file could not be written.
    virtual bool SaveScreenshot(App& app, const std::filesystem::path& file) = 0;
    // The last presented frame's pixels inside a rectangle (window pixels from
    // the top-left, clipped to the window), three bytes each, row by row;
    // empty where nothing is drawn.
    virtual std::vector<std::uint8_t> ReadPixels(App&, int /*x*/, int /*y*/, int /*w*/, int /*h*/) {
        return {};
    }
};

}  // namespace engine
