#include "game/round/ScreenFit.h"

#include <gtest/gtest.h>

namespace {

using Tessaroo::ScreenFit;

struct FitCase {
    int width, height;
    float screenScale, tallFactor;
};

TEST(ScreenFitTest, ScalesFromTheReferenceScreen) {
    const FitCase cases[] = {
        {720, 1280, 1.0f, 1.0f},      // the reference
        {450, 800, 0.625f, 1.0f},     // the same shape, smaller
        {1080, 1920, 1.5f, 1.0f},     // the same shape, larger
        {1080, 2340, 1.5f, 0.8205f},  // taller than 16:9: the width decides
        {1280, 800, 0.625f, 1.0f},    // wider: the height decides, nothing shrinks
        {360, 1280, 0.5f, 0.5f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(ScreenFit::ScreenScale(c.width, c.height), c.screenScale, 1e-4f);
        EXPECT_NEAR(ScreenFit::TallScreenFactor(c.width, c.height), c.tallFactor, 1e-4f);
    }
    EXPECT_NEAR(ScreenFit::CENTER_SCALE * ScreenFit::TallScreenFactor(1080, 2340), 0.738f, 1e-3f);
}

TEST(ScreenFitTest, EmptyScreenKeepsTheReferenceScale) {
    EXPECT_EQ(ScreenFit::ScreenScale(0, 800), 1.0f);
    EXPECT_EQ(ScreenFit::TallScreenFactor(450, 0), 1.0f);
}

}  // namespace
