/*
 * Reads and writes picture files through stb, in RGBA with four bytes a pixel. LoadPng builds on
 * DecodePng and copies its buffer into a PixelImage.
 */
#include "engine/backend/sdl/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>

namespace engine {

std::optional<DecodedPng> DecodePng(const std::filesystem::path& file, std::string& error) {
    int width = 0, height = 0, channels = 0;
    DecodedPng decoded;
    // The 4 asks for RGBA whatever the file holds; channels receives the file's own count. The
    // buffer must be released by stb's own free function, hence the deleter.
    decoded.rgba = {stbi_load(file.c_str(), &width, &height, &channels, 4), stbi_image_free};
    if (!decoded.rgba) {
        // stb may give no reason, so null is handled before comparing or printing it.
        const char* reason = stbi_failure_reason();
        error =
            file.string() + ": " +
            (reason && std::strcmp(reason, "can't fopen") == 0
                 ? std::string("cannot open the file")
                 : "expected a PNG picture (" + std::string(reason ? reason : "unreadable") + ")");
        return std::nullopt;
    }
    decoded.width = width;
    decoded.height = height;
    return decoded;
}

std::optional<PixelImage> LoadPng(const std::filesystem::path& file, std::string& error) {
    std::optional<DecodedPng> decoded = DecodePng(file, error);
    if (!decoded) return std::nullopt;
    PixelImage image;
    image.width = decoded->width;
    image.height = decoded->height;
    // Both copies exist until the function returns and the decoder's buffer is freed.
    image.rgba.assign(decoded->rgba.get(), decoded->rgba.get() + decoded->Bytes());
    return image;
}

bool WritePng(const std::filesystem::path& file, const PixelImage& image) {
    // The size must match exactly, as the writer trusts width and height and would read past a
    // shorter buffer.
    if (image.Empty() ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return false;
    }
    return stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

}  // namespace engine
