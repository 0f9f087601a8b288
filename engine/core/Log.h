#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the app's messages for a person go (a file that cannot be read, a
// popup without its parts, a service's complaint): the app's one log
// (App::Extension<Log>()). Lines go to stderr, as the program has always
// printed them, until a test captures them to read instead. Any thread may write.
class Log {
public:
    // One line, without its newline.
    void Write(std::string_view line);
    // A line from a printf format; a newline at its end is dropped.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // From now on lines are kept here, not printed; what was kept before is dropped.
    void Capture();
    // The kept lines, each ended by a newline, as stderr would have shown them.
    std::string Captured() const;
    std::vector<std::string> CapturedLines() const;

private:
    mutable std::mutex _mutex;
    bool _capturing = false;
    std::vector<std::string> _lines;
};

}  // namespace engine
