#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/sdl/PixelImage.h"

namespace engine {

// Decodes a picture file as RGBA; nothing, with a message naming the file in
// `error`, when it is missing or not a picture.
std::optional<PixelImage> LoadPng(const std::filesystem::path& file, std::string& error);

// The decoder's own RGBA buffer, for pixels that go straight into a texture:
// a big sprite is not held twice while it loads.
struct DecodedPng {
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint8_t, void (*)(void*)> rgba{nullptr, nullptr};
    std::size_t Bytes() const { return static_cast<std::size_t>(width) * height * 4; }
};
std::optional<DecodedPng> DecodePng(const std::filesystem::path& file, std::string& error);

// Writes the pixels as a PNG; false when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const PixelImage& image);

}  // namespace engine
