#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/FontFace.h"

namespace testing_support {

// The font the game ships, read from the resources; a failed check when it cannot be.
inline std::unique_ptr<engine::FontFace> LoadBundledFont() {
    std::string error;
    auto face =
        engine::FontFace::Load(std::string(TESSAROO_RESOURCE_DIR) + "/Fonts/DejaVuSans.ttf", error);
    EXPECT_NE(face, nullptr) << error;
    return face;
}

}  // namespace testing_support
