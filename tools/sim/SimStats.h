#pragma once

#include <string>
#include <vector>

namespace Tessaroo {

// Mean, median and 90th percentile (nearest rank) of a sample.
struct SimStats {
    double mean = 0;
    double median = 0;
    double p90 = 0;
    double min = 0;
    double max = 0;
    long long count = 0;

    // Sorts `values`.
    static SimStats Of(std::vector<int>& values);
    std::string Row(const std::string& name) const;
};

}  // namespace Tessaroo
