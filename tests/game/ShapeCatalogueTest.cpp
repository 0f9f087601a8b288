/*
 * Checks the block shapes in blockType.json and the quarter-turn table over them. The shipped data
 * is read twice, once by ReadFile as plain JSON and once by ShapeCatalogue, so that the loader and
 * the data are judged apart. The geometric tests turn and normalise the raw cells with ShapeTurn
 * and compare the outcome with the type that TurnedType names. Small inline JSON texts then cover
 * position lookup, head offset scaling and the errors for bad input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "game/board/Globals.h"
#include "game/board/ShapeCatalogue.h"
#include "game/board/ShapeTurn.h"
#include "game/util/DataError.h"
#include "game/util/TextFile.h"

using namespace Tessaroo;

namespace {

using Cells = ShapeTurn::Cells;  // (row, column)

// One typeList entry in file units, before the loader's scaling of the head offsets. Its index in
// the entry list is its type number in these tests.
struct FileEntry {
    double headPosX = 0;
    double headPosY = 0;
    Cells cells;
    bool wholeNumbers = true;
};

// Read straight from the JSON, so the checks do not trust the loader.
std::vector<FileEntry> ReadFile() {
    const nlohmann::json root =
        TextFile::ReadJson(std::string(TESSAROO_RESOURCE_DIR) + "/blockType.json");
    std::vector<FileEntry> entries;
    for (const auto& type : root.at("typeList")) {
        FileEntry entry;
        entry.headPosX = type.at("headPosX").get<double>();
        entry.headPosY = type.at("headPosY").get<double>();
        for (const auto& coord : type.at("coords")) {
            const double x = coord.at("coordX").get<double>();
            const double y = coord.at("coordY").get<double>();
            // Looks at the doubles before the casts below cut them: a coordX of 1.5 would be
            // stored as 1, and only this flag would still tell.
            entry.wholeNumbers = entry.wholeNumbers && x == std::floor(x) && y == std::floor(y);
            entry.cells.emplace_back(static_cast<int>(x), static_cast<int>(y));
        }
        entries.push_back(entry);
    }
    return entries;
}

class ShippedCatalogue : public ::testing::Test {
protected:
    // The file is parsed once and shared by the tests of this suite, which read it through a const
    // reference. TearDownTestSuite frees the raw pointer.
    static void SetUpTestSuite() { _entries = new std::vector<FileEntry>(ReadFile()); }
    static void TearDownTestSuite() {
        delete _entries;
        _entries = nullptr;
    }
    static const std::vector<FileEntry>& Entries() { return *_entries; }

private:
    static std::vector<FileEntry>* _entries;
};
std::vector<FileEntry>* ShippedCatalogue::_entries = nullptr;

}  // namespace

TEST_F(ShippedCatalogue, HoldsTypesZeroToFortyTwoAndTheLoaderAgrees) {
    ASSERT_EQ(Entries().size(), 43u);
    const ShapeCatalogue catalogue = ShapeCatalogue::Load(TESSAROO_RESOURCE_DIR);
    // Stops on a count mismatch, since the loop uses the catalogue's index to reach into
    // Entries().
    ASSERT_EQ(catalogue.Count(), 43);
    for (int t = 0; t < catalogue.Count(); ++t) {
        ASSERT_NE(catalogue.Shape(t), nullptr);
        EXPECT_EQ(catalogue.Shape(t)->CellCount(), static_cast<int>(Entries()[t].cells.size()));
    }
}

TEST_F(ShippedCatalogue, EveryShapeHoldsItsHeadHasAtMostNineDistinctWholeCells) {
    for (std::size_t t = 0; t < Entries().size(); ++t) {
        const FileEntry& entry = Entries()[t];
        SCOPED_TRACE("type " + std::to_string(t));
        EXPECT_TRUE(entry.wholeNumbers);
        EXPECT_GE(entry.cells.size(), 1u);
        EXPECT_LE(entry.cells.size(), 9u);
        // The head is the cell (0, 0), the origin of the shape's own coordinates, so each shape
        // must have a block there.
        const std::pair<int, int> head{0, 0};
        EXPECT_NE(std::find(entry.cells.begin(), entry.cells.end(), head), entry.cells.end());
        const std::set<std::pair<int, int>> distinct(entry.cells.begin(), entry.cells.end());
        EXPECT_EQ(distinct.size(), entry.cells.size());
    }
}

TEST_F(ShippedCatalogue, HeadOffsetCentresTheDrawnShape) {
    // A cell (x, y) is drawn at (headPosX + y, headPosY - x) cells from the
    // anchor; the drawn shape's bounding box must be centred on the anchor.
    for (std::size_t t = 0; t < Entries().size(); ++t) {
        const FileEntry& entry = Entries()[t];
        SCOPED_TRACE("type " + std::to_string(t));
        double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
        for (const auto& [x, y] : entry.cells) {
            left = std::min(left, entry.headPosX + y);
            right = std::max(right, entry.headPosX + y);
            bottom = std::min(bottom, entry.headPosY - x);
            top = std::max(top, entry.headPosY - x);
        }
        // Opposite edges that cancel out put the middle at 0. Two cells (0, 0) and (0, 1) with
        // headPosX -0.5 are drawn at -0.5 and 0.5, which add up to 0.
        EXPECT_DOUBLE_EQ(left + right, 0.0);
        EXPECT_DOUBLE_EQ(bottom + top, 0.0);
    }
}

TEST_F(ShippedCatalogue, EveryMappedTypeIsTheClockwiseQuarterTurnOfItsSource) {
    for (int t = 0; t < static_cast<int>(Entries().size()); ++t) {
        const int mapped = ShapeTurn::TurnedType(t);
        SCOPED_TRACE("type " + std::to_string(t) + " -> " + std::to_string(mapped));
        // Both bounds are asserted before mapped indexes Entries(); a wrong table value fails here
        // and does not read out of range.
        ASSERT_GE(mapped, 0);
        ASSERT_LT(mapped, static_cast<int>(Entries().size()));
        // Both sides are in normalised form, so the two types may have their heads on different
        // cells and still match.
        EXPECT_EQ(ShapeTurn::QuarterTurn(Entries()[t].cells),
                  ShapeTurn::Normalised(Entries()[mapped].cells));
    }
}

TEST_F(ShippedCatalogue, OnlyTheSelfMappedTypesLookTheSameAfterAQuarterTurn) {
    for (int t = 0; t < static_cast<int>(Entries().size()); ++t) {
        const bool symmetric =
            ShapeTurn::QuarterTurn(Entries()[t].cells) == ShapeTurn::Normalised(Entries()[t].cells);
        // Compares two booleans, so it fails both for a symmetric type that maps elsewhere and for
        // a self-mapped type that changes when turned.
        EXPECT_EQ(symmetric, ShapeTurn::TurnedType(t) == t) << "type " << t;
    }
    // Named outright so that these symmetric types stay covered even if the table and the shapes
    // changed together.
    for (int t : {0, 9, 18}) {
        EXPECT_EQ(ShapeTurn::QuarterTurn(Entries()[t].cells),
                  ShapeTurn::Normalised(Entries()[t].cells))
            << "type " << t;
    }
}

TEST_F(ShippedCatalogue, NoTwoTypesShareAShapeAndTypeZeroIsTheSmallest) {
    // Normalising removes the position, so two types that differ only in where their head sits
    // collapse into one entry and shrink the set.
    std::set<Cells> shapes;
    for (const FileEntry& entry : Entries()) {
        shapes.insert(ShapeTurn::Normalised(entry.cells));
    }
    EXPECT_EQ(shapes.size(), Entries().size());
    // Type 0 is the dealer's last resort: it must fit wherever anything does.
    ASSERT_EQ(Entries()[0].cells.size(), 1u);
    for (std::size_t t = 1; t < Entries().size(); ++t) {
        EXPECT_GT(Entries()[t].cells.size(), 1u) << "type " << t;
    }
}

TEST(RotateMap, FixedPointsAndCyclesAsTabled) {
    // Pairs of a type and its type after one turn. Numbers outside 0 to 42, here 43 and -5, map to
    // themselves; 32 and 34 map to each other.
    const std::vector<std::pair<int, int>> cases = {
        {0, 0},   {9, 9},   {18, 18}, {32, 34}, {34, 32}, {43, 43}, {-5, -5}, {39, 42},
        {1, 2},   {6, 3},   {17, 14}, {19, 24}, {26, 19}, {20, 25}, {23, 20}, {27, 30},
        {29, 27}, {31, 33}, {35, 37}, {38, 35}, {42, 40}, {41, 39}};
    for (const auto& [from, to] : cases) {
        EXPECT_EQ(ShapeTurn::TurnedType(from), to) << from;
    }
}

TEST(RotateMap, FourTurnsReturnEveryTypeAndTwoTurnsCloseTheTwoCycles) {
    // The range runs past both ends of the shipped types 0 to 42 to take in numbers that map to
    // themselves. Four steps bring back cycles of length one, two and four, but not three.
    for (int t = -3; t < 50; ++t) {
        int r = t;
        for (int i = 0; i < 4; ++i) {
            r = ShapeTurn::TurnedType(r);
        }
        EXPECT_EQ(r, t);
    }
    for (int t : {1, 2, 7, 8, 10, 11, 12, 13, 31, 32, 33, 34}) {
        // Rules out fixed points, which would also pass the two-turn check.
        EXPECT_NE(ShapeTurn::TurnedType(t), t);
        EXPECT_EQ(ShapeTurn::TurnedType(ShapeTurn::TurnedType(t)), t);
    }
}

TEST(ShapeCatalogueParse, LooksUpByPositionAndScalesHeadOffsets) {
    const nlohmann::json root = nlohmann::json::parse(R"({"typeList": [
        {"type": 5, "headPosX": 1.5, "headPosY": -0.5, "coords": [{"coordX": 0, "coordY": 0}]},
        {"type": 7, "headPosX": 0, "headPosY": 0, "coords": [{"coordX": 0, "coordY": 0},
                                                             {"coordX": 1, "coordY": 0}]},
        {"type": 9, "headPosX": 0, "headPosY": 0, "coords": []}]})");
    // Types 5, 7 and 9 sit at positions 0, 1 and 2, so position and type value cannot be confused:
    // GetTypeData(2) returns type 9. The empty coords list of the last entry is accepted.
    const ShapeCatalogue catalogue = ShapeCatalogue::Parse(root, "test");
    ASSERT_EQ(catalogue.Count(), 3);
    EXPECT_FALSE(catalogue.GetTypeData(-1).has_value());
    EXPECT_FALSE(catalogue.GetTypeData(3).has_value());
    EXPECT_EQ(catalogue.Shape(3), nullptr);
    ASSERT_TRUE(catalogue.GetTypeData(2).has_value());
    EXPECT_EQ(catalogue.GetTypeData(2)->type, 9);
    EXPECT_EQ(catalogue.GetTypeData(1)->type, 7);
    EXPECT_EQ(catalogue.GetTypeData(1)->coords.size(), 2u);
    // The loader scales head offsets by 0.6: 1.5 becomes 0.9 and -0.5 becomes -0.3.
    EXPECT_FLOAT_EQ(catalogue.GetTypeData(0)->headPosX, 0.9f);
    EXPECT_FLOAT_EQ(catalogue.GetTypeData(0)->headPosY, -0.3f);
    EXPECT_EQ(catalogue.Shape(1)->Cells()[1], (Coord{1, 0}));
}

TEST(ShapeCatalogueParse, BadDataNamesTheSourceAndTheEntry) {
    // Each pair holds a bad text and a piece of the message it must cause. The last text lists ten
    // distinct cells, eight in row 0 and two in row 1, so it trips the limit of 9 and not the
    // check for repeats.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"types": []})", "typeList"},
        {R"({"typeList": {}})", "not an array"},
        {R"({"typeList": [{"type": 0, "headPosY": 0, "coords": []}]})",
         "typeList[0]: missing \"headPosX\""},
        {R"({"typeList": [{"type": 0, "headPosX": "a", "headPosY": 0, "coords": []}]})",
         "not a number"},
        {R"({"typeList": [{"type": 0, "headPosX": 0, "headPosY": 0, "coords": [{"coordX": 0}]}]})",
         "coords[0]: missing \"coordY\""},
        {R"({"typeList": [{"type": 0, "headPosX": 0, "headPosY": 0,
             "coords": [{"coordX": 0, "coordY": 0}, {"coordX": 0, "coordY": 0}]}]})",
         "twice"},
        {R"({"typeList": [{"type": 0, "headPosX": 0, "headPosY": 0, "coords": [
             {"coordX": 0, "coordY": 0}, {"coordX": 0, "coordY": 1}, {"coordX": 0, "coordY": 2},
             {"coordX": 0, "coordY": 3}, {"coordX": 0, "coordY": 4}, {"coordX": 0, "coordY": 5},
             {"coordX": 0, "coordY": 6}, {"coordX": 0, "coordY": 7}, {"coordX": 1, "coordY": 0},
             {"coordX": 1, "coordY": 1}]}]})",
         "at most 9"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            ShapeCatalogue::Parse(nlohmann::json::parse(text), "data/blockType.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("data/blockType.json: "), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(ShapeCatalogueParse, MissingOrMalformedFileNamesThePath) {
    EXPECT_THROW(
        {
            try {
                ShapeCatalogue::Load("/nonexistent/resources");
            } catch (const DataError& e) {
                EXPECT_NE(std::string(e.what()).find("/nonexistent/resources/blockType.json"),
                          std::string::npos);
                // Passed on so that the surrounding EXPECT_THROW still sees a DataError;
                // swallowing it here would count as no throw.
                throw;
            }
        },
        DataError);
    const std::string dir = ::testing::TempDir() + "/bad_catalogue";
    std::filesystem::create_directories(dir);
    { std::ofstream(dir + "/blockType.json") << "{\"typeList\": ["; }
    // The temporary stream above closed at the end of its statement, so the cut-off text is
    // written out before Load opens the file.
    try {
        ShapeCatalogue::Load(dir);
        ADD_FAILURE() << "accepted a truncated file";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("blockType.json: malformed JSON"), std::string::npos)
            << e.what();
    }
}
