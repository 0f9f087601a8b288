#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class App;

// One thing that happened which a player would notice and a test wants to see:
// a sound played, a view opened or closed, a scene change, an analytics event.
struct TraceRecord {
    std::uint64_t frame = 0;
    double time = 0;    // seconds of game time
    std::string kind;   // "sound", "view", "scene", "analytics"
    std::string name;   // the sound, view, scene or event
    std::string state;  // "open"/"closed" for views, "sent"/"held"/"dropped" for events
};

// The app's trace of what happened (App::Extension<Trace>()). Nothing is kept
// or formatted until a file or a listener asks for it, so tracing costs
// nothing in play. The file gets one JSON object a line:
// {"frame":N,"time":S,"kind":K,"name":N[,"state":S]}. Main thread only.
class Trace {
public:
    using Listener = std::function<void(const TraceRecord&)>;

    explicit Trace(App& app) : _app(app) {}

    // Throws std::runtime_error naming the file when it cannot be written.
    void WriteTo(const std::filesystem::path& file);
    int Listen(Listener listener);
    void StopListening(int id);

    bool Enabled() const { return _file.is_open() || !_listeners.empty(); }
    void Record(std::string_view kind, std::string_view name, std::string_view state = {});

private:
    App& _app;
    std::ofstream _file;
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
};

}  // namespace engine
