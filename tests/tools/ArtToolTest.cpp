// The sprite painter as the build uses it: same source, same bytes; every
// sprite of the shipped source present at its size; bad sources refused by name.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/support/ToolRun.h"

namespace {

using namespace ToolTests;

// Drives the tessaroo-art program from outside and judges it by exit status, printed text and the
// PNG files on disk. Two tests work on sources written to a scratch folder: one paints a small
// source twice and compares the results, the other feeds in broken sources and expects refusals.
// The third takes the tool's own listing of the shipped source and holds it against the sprites
// already in the resource folder. Sizes come from the PNG header through ReadPngSize, so pixels
// are never decoded, and an unreadable header shows as a result that isn't valid.
struct PngSize {
    bool valid = false;
    int width = 0;
    int height = 0;
};

// Reads the fixed start of a PNG: 8 signature bytes, a 4-byte chunk length, the type IHDR at 12,
// then width at 16 and height at 20. A missing, short or foreign file gives the default result
// with valid false, so callers check that before the sizes.
PngSize ReadPngSize(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    static const std::uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test has to come first: the comparisons and be32(20), which reads up to byte 23,
    // rely on those 24 bytes being there.
    if (bytes.size() < 24 ||
        !std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), bytes.begin()) ||
        std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") {
        return {};
    }
    // PNG stores numbers high byte first, so the bytes 0, 0, 0, 40 give 40.
    auto be32 = [&](std::size_t at) {
        return static_cast<int>((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) |
                                bytes[at + 3]);
    };
    return {true, be32(16), be32(20)};
}

// Small sprites of the kinds that matter: seeded grain, a look made "like"
// another, and plain shapes with a gradient and a bevel.
const char* SMALL_SOURCE = R"({
  "palette": {"base": "#d9a263"},
  "sprites": [
    {"name": "cell", "size": [40, 36], "kind": "woodCell", "radius": 6,
     "wood": {"light": "#f2c98c", "base": "$base", "dark": "#9c6130", "spacing": 5, "seed": 3}},
    {"name": "cell_grey", "like": "cell", "grade": {"saturation": 0.1, "brightness": 0.7}},
    {"name": "cell_other_seed", "like": "cell", "wood": {"seed": 4}},
    {"name": "star", "size": [24, 20], "kind": "shapes", "layers": [
      {"shape": {"type": "star", "center": [12, 10], "r": 9, "points": 5},
       "fill": {"type": "linear", "from": [0, 0], "to": [0, 20], "stops": [[0, "#fff3b0"], [1, "#c97a12"]]},
       "bevel": {"width": 3}, "stroke": {"width": 1, "color": "#3a1d0a"}}]}
  ]
})";

TEST(ArtTool, SameSourcePaintsSameBytesAtTheListedSizes) {
    ScratchDir scratch;
    // An ASSERT inside the helper returns from the helper alone; this wrapper stops the test too,
    // before it reads files that were never painted.
    ASSERT_NO_FATAL_FAILURE(
        GenerateTwice("tessaroo-art", "sprites.json", SMALL_SOURCE, scratch.path));
    const struct {
        const char* name;
        int width;
        int height;
    } expected[] = {
        {"cell", 40, 36}, {"cell_grey", 40, 36}, {"cell_other_seed", 40, 36}, {"star", 24, 20}};
    for (const auto& sprite : expected) {
        SCOPED_TRACE(sprite.name);
        const fs::path a = scratch.path / "a" / (std::string(sprite.name) + ".png");
        const fs::path b = scratch.path / "b" / (std::string(sprite.name) + ".png");
        const PngSize size = ReadPngSize(a);
        ASSERT_TRUE(size.valid);
        EXPECT_EQ(size.width, sprite.width);
        EXPECT_EQ(size.height, sprite.height);
        EXPECT_EQ(ReadBytes(a), ReadBytes(b));
    }
    // The grey look and the seed each change the picture.
    const auto cell = ReadBytes(scratch.path / "a" / "cell.png");
    // Both variants inherit the 40 by 36 size, so a difference in bytes comes from the grade or
    // the seed and not from the dimensions.
    EXPECT_NE(cell, ReadBytes(scratch.path / "a" / "cell_grey.png"));
    EXPECT_NE(cell, ReadBytes(scratch.path / "a" / "cell_other_seed.png"));
}

TEST(ArtTool, EveryShippedSpriteIsWrittenAtItsSize) {
    ScratchDir scratch;
    const fs::path source = SourceRoot() / "tools" / "art" / "sprites.json";
    const Outcome list = RunTool("tessaroo-art", "--list --source " + Quoted(source), scratch.path);
    ASSERT_EQ(list.status, 0) << list.output;
    const fs::path folder = fs::path(TESSAROO_RESOURCE_DIR) / "Sprites";
    std::istringstream lines(list.output);
    std::set<std::string> listed;
    std::uintmax_t total = 0;
    // The listing is read as pairs split at white space, a name and then a size such as 40x36. A
    // sprite name with a space in it would shift the pairs.
    for (std::string name, size; lines >> name >> size;) {
        SCOPED_TRACE(name);
        listed.insert(name + ".png");
        const fs::path file = folder / (name + ".png");
        const PngSize png = ReadPngSize(file);
        // Stops here when the sprite can't be read, since fs::file_size below throws on a missing
        // file.
        ASSERT_TRUE(png.valid) << file << " is missing or not a PNG; run tessaroo-art";
        EXPECT_EQ(std::to_string(png.width) + "x" + std::to_string(png.height), size);
        total += fs::file_size(file);
    }
    // Without a lower bound an empty listing would skip the loop above and check no sprite at all.
    // The set counts a repeated name once.
    EXPECT_GE(listed.size(), 40u);
    // The opposite direction: a picture left behind after its entry was dropped from the source
    // fails here.
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_TRUE(listed.contains(entry.path().filename().string()))
            << entry.path() << " has no entry in " << source;
    }
    // Panels and plates are painted at 1.5 times their layout size, for large screens.
    EXPECT_LT(total, 4u * 1024 * 1024) << "the sprites have outgrown their budget";
}

TEST(ArtTool, BadSourcesAreRefusedNamingFileAndSprite) {
    ScratchDir scratch;
    const struct {
        const char* source;
        const char* mentions;
    } cases[] = {
        {R"({"sprites": [{"name": "a", "size": [8, 8], "kind": "sculpture"}]})", "unknown kind"},
        {R"({"sprites": [{"name": "a", "size": [8, 8], "kind": "mask", "color": "#12"}]})",
         "bad colour"},
        {R"({"sprites": [{"name": "../escape", "size": [8, 8], "kind": "mask"}]})", "../escape"},
        {R"({"sprites": [{"name": "a", "size": [0, 8], "kind": "mask"}]})", "size"},
        {R"({"sprites": [{"name": "a", "like": "b"}, {"name": "b", "like": "a"}]})", "loops"},
        {R"({"sprites": [{"name": "a", "size": [8, 8], "kind": "shapes",
            "layers": [{"shape": {"type": "circle", "r": 2}, "fill": {"type": "plaid"}}]}]})",
         "layer 0"},
        {R"({"sprites": )", "not valid JSON"},
    };
    // The cases share bad.json and the out folder. The source is overwritten on every pass, and
    // out has to stay absent, or a later case would fail for an earlier one's leftovers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const fs::path source = scratch.path / "bad.json";
        WriteText(source, c.source);
        const fs::path out = scratch.path / "out";
        const Outcome run = RunTool(
            "tessaroo-art", "--source " + Quoted(source) + " --out " + Quoted(out), scratch.path);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(source.string()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        // The name ../escape joined to the out folder would land here, one level above it.
        EXPECT_FALSE(fs::exists(scratch.path / "escape.png"));
        // Even the folder must not appear, so a source has to be refused before any output is
        // begun.
        EXPECT_FALSE(fs::exists(out));
    }
    const Outcome missing =
        RunTool("tessaroo-art", "--source " + Quoted(scratch.path / "none.json"), scratch.path);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("none.json"), std::string::npos) << missing.output;
}

}  // namespace
