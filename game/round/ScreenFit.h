#pragma once

namespace Tessaroo {

// How the game scene fits a screen of any shape: the layout is made for
// 720 x 1280; a screen taller than that shrinks it so the width still fits.
struct ScreenFit {
    static constexpr float CENTER_SCALE = 0.9f;

    // min(width / 720, height / 1280): screen pixels per reference pixel.
    static float ScreenScale(int width, int height);
    // d / c with c = 720 / width and d = 1280 / height when c > d, else 1.
    static float TallScreenFactor(int width, int height);
};

}  // namespace Tessaroo
