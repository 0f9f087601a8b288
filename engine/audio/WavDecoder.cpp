/*
 * Turns the bytes of a RIFF/WAVE file into an AudioClip of 16-bit samples. The decoder walks the
 * chunk list, checks the format chunk as it meets it and remembers where the sample data lies,
 * then converts the samples once the walk is over. Failures come back as a null clip with a
 * message in error; the file loader puts the path in front of that message.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>
#include <string_view>

#include "engine/resources/FileBytes.h"

namespace engine {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Built from single bytes, low byte first, so neither the host's byte order nor the alignment of p
// matters.
std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Compares exactly four bytes: id must have that many, and so must the buffer from p on.
bool IsId(const std::uint8_t* p, std::string_view id) {
    return std::memcmp(p, id.data(), 4) == 0;
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

// Empty when the format is one we play.
std::string ReadFormat(const std::uint8_t* body, std::uint32_t size, Format& format) {
    // The fields read below reach up to byte 15; the GUID of the extensible form needs the longer
    // size tested next.
    if (size < 16) return "fmt chunk too short";
    std::uint16_t tag = Read16(body);
    // The extensible form names its encoding in the first two bytes of a GUID.
    if (tag == FORMAT_EXTENSIBLE && size >= 40) tag = Read16(body + 24);
    if (tag != FORMAT_PCM) return "unsupported encoding " + std::to_string(tag) + " (only PCM)";
    format.channels = Read16(body + 2);
    format.sampleRate = static_cast<int>(Read32(body + 4));
    const int blockAlign = Read16(body + 12);
    format.bits = Read16(body + 14);
    if (format.channels != 1 && format.channels != 2) {
        return "unsupported channel count " + std::to_string(format.channels);
    }
    if (format.bits != 8 && format.bits != 16) {
        return "unsupported sample size of " + std::to_string(format.bits) + " bits";
    }
    // A stored rate above the int range turns negative in the cast and is refused here as well.
    if (format.sampleRate <= 0) return "bad sample rate " + std::to_string(format.sampleRate);
    // The sample loop assumes tightly packed frames: 16-bit stereo must state 2 * 16 / 8 = 4
    // bytes.
    if (blockAlign != format.channels * format.bits / 8) {
        return "bad block size " + std::to_string(blockAlign);
    }
    return {};
}

}  // namespace

std::shared_ptr<const AudioClip> DecodeWav(const std::vector<std::uint8_t>& bytes,
                                           std::string& error) {
    const std::size_t total = bytes.size();
    if (total < 12 || !IsId(bytes.data(), "RIFF") || !IsId(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    Format format;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    // The first fmt and the first data chunk count, in either order; other chunks are skipped. The
    // condition guarantees a whole 8-byte header.
    for (std::size_t pos = 12; pos + 8 <= total;) {
        const std::uint8_t* header = bytes.data() + pos;
        const std::uint32_t size = Read32(header + 4);
        const std::size_t body = pos + 8;
        // Compared with what is left, as body never exceeds total, so the subtraction cannot wrap.
        // Past this check the whole chunk can be read.
        if (size > total - body) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(header), 4) +
                    "' runs past the end of the file";
            return nullptr;
        }
        if (IsId(header, "fmt ") && !haveFormat) {
            error = ReadFormat(bytes.data() + body, size, format);
            if (!error.empty()) return nullptr;
            haveFormat = true;
        } else if (IsId(header, "data") && !data) {
            data = bytes.data() + body;
            dataSize = size;
        }
        // A pad byte missing at the end of the file does no harm: pos lands beyond total and the
        // loop ends.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "no fmt chunk";
        return nullptr;
    }
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    const std::size_t bytesPerSample = static_cast<std::size_t>(format.bits / 8);
    // The division drops an incomplete last frame: 7 bytes of 16-bit stereo give one frame.
    const std::size_t frames = dataSize / (bytesPerSample * format.channels);
    if (frames == 0) {
        error = "no samples";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = format.sampleRate;
    clip->channels = format.channels;
    const std::size_t count = frames * format.channels;
    clip->samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Scaled to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        if (bytesPerSample == 1) {
            // 8-bit samples are unsigned around 128.
            clip->samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
        } else {
            clip->samples[i] = static_cast<std::int16_t>(Read16(data + 2 * i));
        }
    }
    error.clear();
    return clip;
}

std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& file, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(file, bytes, error)) {
        error = file.string() + ": " + error;
        return nullptr;
    }
    auto clip = DecodeWav(bytes, error);
    if (!clip) error = file.string() + ": " + error;
    return clip;
}

}  // namespace engine
