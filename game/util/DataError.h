#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Tessaroo {

// A data file that is missing or not what its reader expected. The message
// starts with the file's name so a designer knows which edit broke.
class DataError : public std::runtime_error {
public:
    DataError(std::string_view source, std::string_view problem)
        : std::runtime_error(std::string(source) + ": " + std::string(problem)), _source(source) {}

    const std::string& Source() const { return _source; }

private:
    std::string _source;
};

}  // namespace Tessaroo
