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
    // How much larger than the reference a window wider than a phone shows its
    // pieces, so that with the height shared out they read at least as large
    // as on a 9:16 phone of the window's width: 1 up to 9:16, then growing
    // with the width to WIDE_MAX.
    static constexpr float WIDE_MAX = 1.6f;
    static float WideScreenFactor(int width, int height);
};

}  // namespace Tessaroo
