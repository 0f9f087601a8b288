#include "engine/backend/sdl/Greyscale.h"

namespace engine {

namespace {
// Rec. 601 luma in 8.8 fixed point; the weights sum to 256, so white stays white.
constexpr unsigned RED_WEIGHT = 77, GREEN_WEIGHT = 150, BLUE_WEIGHT = 29;
}  // namespace

void MakeGrey(PixelImage& image) {
    MakeGrey(image.rgba.data(), image.rgba.size());
}

void MakeGrey(std::uint8_t* rgba, std::size_t bytes) {
    for (std::size_t i = 0; i + 3 < bytes; i += 4) {
        std::uint8_t* p = rgba + i;
        const unsigned luma = (RED_WEIGHT * p[0] + GREEN_WEIGHT * p[1] + BLUE_WEIGHT * p[2]) >> 8;
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(luma);
    }
}

Color GreyColor(Color color) {
    const float luma =
        (RED_WEIGHT * color.r + GREEN_WEIGHT * color.g + BLUE_WEIGHT * color.b) / 256;
    return {luma, luma, luma, color.a};
}

}  // namespace engine
