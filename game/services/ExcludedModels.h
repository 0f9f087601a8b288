#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Tessaroo {

// Devices that get no ads at all: a fixed list of models known to misbehave
// with the ad network, plus any the settings add.
struct ExcludedModels {
    static constexpr std::array<std::string_view, 22> BUILT_IN = {
        "HWDRA-MG",    "CPH1909",    "1801",    "1820",         "CPH1803",      "HYDROGEN",
        "PLT1074G",    "QTAQZ3",     "X20_PRO", "ASUS_X00AD_2", "HWBND-H",      "GT5NOTE8LTE",
        "TITAN_UDSTV", "PDA_SPROUT", "U693CL",  "S20_EEA",      "EASYTAB8MPCS", "A2CORELTE",
        "ITEL-A23",    "Q10S57IN4G", "CURIE",   "HLTE100E_11"};

    // Exact match after both sides are upper-cased.
    static bool Contains(std::string_view model, const std::vector<std::string>& extra);
    static std::string ToUpper(std::string_view text);
};

}  // namespace Tessaroo
