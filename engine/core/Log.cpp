/*
 * Sends each line either to stderr or, once capturing, to a list in memory. The one mutex guards
 * both the switch and the list.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

void Log::Write(std::string_view line) {
    std::lock_guard lock(_mutex);
    if (_capturing) {
        _lines.emplace_back(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The first vsnprintf only measures and uses up its argument list, so the second needs a copy.
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    // The extra byte is for the terminator, which lands on the string's own.
    if (size > 0) std::vsnprintf(line.data(), line.size() + 1, format, again);
    va_end(again);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    // Called with no lock held, since Write takes the mutex itself.
    Write(line);
}

void Log::Capture() {
    std::lock_guard lock(_mutex);
    _capturing = true;
    _lines.clear();
}

std::string Log::Captured() const {
    std::lock_guard lock(_mutex);
    std::string text;
    for (const std::string& line : _lines) text += line + '\n';
    return text;
}

std::vector<std::string> Log::CapturedLines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

}  // namespace engine
