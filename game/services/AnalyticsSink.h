#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tessaroo {

// An event's parameters in the order the game gave them; values are always texts.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

// Where analytics events end up. A real service replaces the local file.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // May throw; the caller swallows it so analytics never disturbs play.
    virtual void LogEvent(std::string_view name, const AnalyticsParams& params) = 0;
};

}  // namespace Tessaroo
