#include "game/services/ExcludedModels.h"

#include <algorithm>
#include <cctype>

namespace Tessaroo {

std::string ExcludedModels::ToUpper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

bool ExcludedModels::Contains(std::string_view model, const std::vector<std::string>& extra) {
    const std::string upper = ToUpper(model);
    if (std::find(BUILT_IN.begin(), BUILT_IN.end(), upper) != BUILT_IN.end()) return true;
    return std::any_of(extra.begin(), extra.end(),
                       [&](const std::string& name) { return ToUpper(name) == upper; });
}

}  // namespace Tessaroo
