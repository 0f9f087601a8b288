/*
 * Encodes RGBA bytes as a PNG held in memory. EncodePng drops the alpha channel when every pixel
 * is opaque, FilterRows prepares each row for compression, Deflate packs the result and PutChunk
 * wraps each part. The channel count chosen at the start must match both the filtering and the
 * colour type in the header.
 */
#include "PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "ArtError.h"

namespace Tessaroo::Art {

namespace {

// PNG stores its integers with the highest byte first, whatever the machine's own order.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts the body alone, while the checksum covers the type and the body, so its start
// is noted after the length is written.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& body) {
    Put32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

// Picks the neighbour closest to a + b - c. For 10, 20 and 12 the estimate is 18, so 20 wins. Ties
// go to a, then b, then c; a decoder repeats this choice, so the order must not change.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Each row gets the filter whose output has the smallest sum of magnitudes.
std::vector<std::uint8_t> FilterRows(const std::vector<std::uint8_t>& pixels, int width, int height,
                                     int channels) {
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    std::vector<std::uint8_t> out;
    // Each row takes one extra byte for its filter number.
    out.reserve((stride + 1) * height);
    std::array<std::vector<std::uint8_t>, 5> candidates;
    for (auto& c : candidates) c.resize(stride);
    const std::vector<std::uint8_t> zeros(stride, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels.data() + stride * y;
        // The first row has nothing above it, and the format treats that as zeros.
        const std::uint8_t* up = y > 0 ? row - stride : zeros.data();
        for (std::size_t i = 0; i < stride; ++i) {
            // The left neighbour is the same channel one pixel back, or zero for the first pixel.
            // All neighbours come from the unfiltered pixels, as a decoder will have restored them
            // by then.
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
            const int b = up[i];
            const int c = i >= static_cast<std::size_t>(channels) ? up[i - channels] : 0;
            candidates[0][i] = row[i];
            candidates[1][i] = static_cast<std::uint8_t>(row[i] - a);
            candidates[2][i] = static_cast<std::uint8_t>(row[i] - b);
            // The sum is made in int, so it can reach 510 without wrapping before it is halved.
            candidates[3][i] = static_cast<std::uint8_t>(row[i] - ((a + b) >> 1));
            candidates[4][i] = static_cast<std::uint8_t>(row[i] - Paeth(a, b, c));
        }
        std::size_t best = 0;
        long bestScore = -1;
        for (std::size_t f = 0; f < candidates.size(); ++f) {
            long score = 0;
            // Bytes count as signed differences: 250 stands for -6 and adds 6.
            for (std::uint8_t v : candidates[f]) score += v < 128 ? v : 256 - v;
            // The strict comparison leaves ties with the lower filter number.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                best = f;
            }
        }
        out.push_back(static_cast<std::uint8_t>(best));
        out.insert(out.end(), candidates[best].begin(), candidates[best].end());
    }
    return out;
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw) {
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15, 9, Z_FILTERED) != Z_OK) {
        throw ArtError("zlib would not start");
    }
    // The bound covers the worst case, so a single call with Z_FINISH can take the whole input.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(raw.size())));
    stream.next_in = const_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // The stream is released before the result is tested, so a failure does not leak it. The size
    // is read from the stream before that.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw ArtError("zlib could not compress a picture");
    return out;
}

}  // namespace

// Expects width x height x 4 bytes, row by row from the top.
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    bool opaque = true;
    // Stops at the first alpha below 255. Dropping a channel that is 255 throughout loses nothing,
    // as RGB pixels decode as opaque.
    for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    int channels = 4;
    std::vector<std::uint8_t> pixels;
    if (opaque) {
        channels = 3;
        pixels.reserve(rgba.size() / 4 * 3);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            pixels.insert(pixels.end(), rgba.begin() + static_cast<long>(i),
                          rgba.begin() + static_cast<long>(i) + 3);
        }
    } else {
        pixels = rgba;
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    // Eight bits per channel, then colour type 2 for RGB or 6 for RGBA. The zeros select the
    // standard compression and filtering, without interlacing.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(opaque ? 2 : 6), 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", Deflate(FilterRows(pixels, width, height, channels)));
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace Tessaroo::Art
