/*
 * Summarises a sample of whole numbers and formats the result as a fixed-width table row; an empty
 * sample keeps every figure at zero.
 */
#include "SimStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace Tessaroo {

namespace {

// Needs a sorted, non-empty sample. For 11 values and 0.9, 9.9 rounds up to rank 10, which is
// index 9. The clamp keeps rank 0 from wrapping below the first index.
double NearestRank(const std::vector<int>& sorted, double fraction) {
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

SimStats SimStats::Of(std::vector<int>& values) {
    SimStats stats;
    stats.count = static_cast<long long>(values.size());
    if (values.empty()) {
        return stats;
    }
    std::sort(values.begin(), values.end());
    // The 0.0 start makes the sum a double, so large samples do not overflow int.
    const double sum = std::accumulate(values.begin(), values.end(), 0.0);
    stats.mean = sum / static_cast<double>(values.size());
    const std::size_t n = values.size();
    // An even count averages the middle two; 2.0 keeps the half.
    stats.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    stats.p90 = NearestRank(values, 0.9);
    stats.min = values.front();
    stats.max = values.back();
    return stats;
}

std::string SimStats::Row(const std::string& name) const {
    char line[160];
    std::snprintf(line, sizeof line, "%-22s %12.2f %10.1f %10.0f %8.0f %10.0f %10lld", name.c_str(),
                  mean, median, p90, min, max, count);
    return line;
}

}  // namespace Tessaroo
