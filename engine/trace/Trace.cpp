/*
 * Passes recorded events to an optional file and to a list of listeners. Record stamps an event
 * with the app clock's frame and time, writes it as a line of JSON if a file is open, then calls
 * the listeners in the order they were added. With neither a file nor a listener it returns before
 * building anything.
 */
#include "engine/trace/Trace.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"

namespace engine {

void Trace::WriteTo(const std::filesystem::path& file) {
    // Opening a stream that is already open fails, so the previous file is closed first. Closing
    // when none was open sets the fail bit, which a successful open clears.
    _file.close();
    _file.open(file, std::ios::binary | std::ios::trunc);
    if (!_file) throw std::runtime_error("cannot write the trace " + file.string());
}

int Trace::Listen(Listener listener) {
    _listeners.emplace_back(_nextId, std::move(listener));
    return _nextId++;
}

void Trace::StopListening(int id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void Trace::Record(std::string_view kind, std::string_view name, std::string_view state) {
    if (!Enabled()) return;
    TraceRecord record{_app.GetClock().FrameCount(), _app.GetClock().Time(), std::string(kind),
                       std::string(name), std::string(state)};
    if (_file.is_open()) {
        nlohmann::ordered_json line = {{"frame", record.frame},
                                       {"time", record.time},
                                       {"kind", record.kind},
                                       {"name", record.name}};
        if (!record.state.empty()) line["state"] = record.state;
        // Flushed a line at a time so a crashed run keeps what led up to it.
        _file << line.dump() << '\n' << std::flush;
    }
    // A listener may stop listening from inside its call.
    const auto listeners = _listeners;
    // Looping over the copy means a listener removed during this record may still receive it, and
    // one added during it waits for the next.
    for (const auto& [id, listener] : listeners) listener(record);
}

}  // namespace engine
