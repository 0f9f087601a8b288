/*
 * Maps the ad enums to fixed names through switches without a default. A value outside the
 * enumerators ends at "Unknown", which for a precision is also a real enumerator's name. The
 * strings are literals, so callers do not free them.
 */
#include "game/services/AdFormat.h"

namespace Tessaroo {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::RewardAd:
            return "RewardAd";
    }
    return "Unknown";
}

const char* AdPrecisionName(AdPrecision precision) {
    switch (precision) {
        case AdPrecision::Unknown:
            return "Unknown";
        case AdPrecision::Estimated:
            return "Estimated";
        case AdPrecision::PublisherProvided:
            return "PublisherProvided";
        case AdPrecision::Precise:
            return "Precise";
    }
    return "Unknown";
}

}  // namespace Tessaroo
