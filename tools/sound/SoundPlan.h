#pragma once

#include <string>
#include <vector>

#include "Voice.h"

namespace Tessaroo::Sound {

// One clip: the AudioIndex it serves, its file name (name + ".wav"), its
// exact length, the peak it is normalised to and the fades at its ends.
struct SoundPlan {
    std::string name;
    int index = -1;
    std::string clip;  // the audio manager's field that plays it
    double duration = 0;
    double peak = 0.7;
    double fadeIn = 0.002;
    double fadeOut = 0.012;
    // Music: plays round and round, so it has no fades and its end runs into its start.
    bool loop = false;
    std::vector<Voice> voices;
};

}  // namespace Tessaroo::Sound
