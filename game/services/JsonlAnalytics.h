#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>

#include "game/services/AnalyticsSink.h"

namespace Tessaroo {

// The local analytics service: one JSON object a line,
// {"name":..., "params":[[key, value], ...], "time":seconds}, appended to a file.
class JsonlAnalytics : public AnalyticsSink {
public:
    // `now` gives the event's time in seconds since 1970 (the game's clock).
    JsonlAnalytics(std::filesystem::path file, std::function<std::int64_t()> now);

    // Throws std::runtime_error naming the file when it cannot be written.
    void LogEvent(std::string_view name, const AnalyticsParams& params) override;

    const std::filesystem::path& File() const { return _file; }

    static constexpr const char* FILE_NAME = "analytics.jsonl";

private:
    std::filesystem::path _file;
    std::function<std::int64_t()> _now;
    std::mutex _mutex;  // whole lines only, whichever thread writes
};

}  // namespace Tessaroo
