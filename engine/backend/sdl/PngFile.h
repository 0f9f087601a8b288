#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/backend/sdl/PixelImage.h"

namespace engine {

// Decodes a picture file as RGBA; nothing, with a message naming the file in
// `error`, when it is missing or not a picture.
std::optional<PixelImage> LoadPng(const std::filesystem::path& file, std::string& error);

// Writes the pixels as a PNG; false when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const PixelImage& image);

}  // namespace engine
