#pragma once

#include <string>
#include <vector>

#include "Grade.h"
#include "Layer.h"

namespace Tessaroo::Art {

// One sprite ready to paint: its file name (without ".png"), its size,
// its layers bottom to top and a final colour correction.
struct SpritePlan {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Layer> layers;
    Grade grade;
};

}  // namespace Tessaroo::Art
