#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo::Sound {

// Linear attack, an optional hold, then exponential decay (or a steady
// level without one); the end of the voice always releases smoothly, so
// no voice ever stops on a click.
class Envelope {
public:
    // {"attack", "hold", "decay"} in seconds; `length` is the voice's span.
    static Envelope FromJson(const nlohmann::json& source, double length);

    double At(double t) const;

private:
    double _attack = 0.003;
    double _hold = 0;
    double _decay = 0;  // 0: no decay
    double _length = 0;
    double _release = 0.02;
};

}  // namespace Tessaroo::Sound
