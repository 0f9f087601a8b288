// Hot paths of the rules core: fit search by type, a drop with its line clear
// and prediction, and a whole deal with the rescue step.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/BoardMask.h"
#include "game/board/PlainBoard.h"
#include "game/board/ShapeCatalogue.h"
#include "game/board/TypeFit.h"
#include "game/dealing/DealDraw.h"
#include "game/dealing/DifficultyBands.h"

using namespace Tessaroo;

namespace {

constexpr std::size_t CASES = 4096;  // a power of two, for cheap wrap-around

const ShapeCatalogue& Catalogue() {
    static const ShapeCatalogue catalogue = ShapeCatalogue::Load(TESSAROO_RESOURCE_DIR);
    return catalogue;
}

std::uint64_t RandomBits(engine::Random& random) {
    return static_cast<std::uint64_t>(random.NextUInt()) << 32 | random.NextUInt();
}

struct FitCase {
    std::uint64_t occupied;
    int type;
};

// Half-full boards, every catalogue type in turn.
const std::vector<FitCase>& FitCases() {
    static const std::vector<FitCase> cases = [] {
        engine::Random random(1);
        std::vector<FitCase> made;
        for (std::size_t i = 0; i < CASES; ++i) {
            made.push_back({RandomBits(random), static_cast<int>(i % Catalogue().Count())});
        }
        return made;
    }();
    return cases;
}

template <class Board>
void FitSearch(benchmark::State& state) {
    std::vector<Board> boards;
    for (const FitCase& c : FitCases()) {
        boards.push_back(Board::FromMasks(c.occupied));
    }
    const std::vector<FitCase>& cases = FitCases();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & (CASES - 1);
        benchmark::DoNotOptimize(TypeFit::CanPlace(boards[k], Catalogue(), cases[k].type));
    }
}

struct DropCase {
    std::uint64_t occupied;
    CoordList cells;
};

// Boards with rows and columns filled through a fitting spot, so most drops
// clear lines.
const std::vector<DropCase>& DropCases() {
    static const std::vector<DropCase> cases = [] {
        engine::Random random(2);
        std::vector<DropCase> made;
        while (made.size() < CASES) {
            const PieceShape& shape = *Catalogue().Shape(random.Range(0, Catalogue().Count()));
            const Coord head = Coord::FromIndex(random.Range(0, 64));
            if (!BoardMask().FitsAt(shape, head)) {
                continue;
            }
            const CoordList cells = shape.At(head);
            std::uint64_t occupied = RandomBits(random) | RandomBits(random);
            std::uint64_t spot = 0;
            for (const Coord& cell : cells) {
                if (random.Range(0, 2) == 0) occupied |= 0xFFULL << (8 * cell.x);
                if (random.Range(0, 2) == 0) occupied |= 0x0101010101010101ULL << cell.y;
                spot |= 1ULL << cell.Index();
            }
            made.push_back({occupied & ~spot, cells});
        }
        return made;
    }();
    return cases;
}

template <class Board>
void LineClear(benchmark::State& state) {
    std::vector<Board> boards;
    for (const DropCase& c : DropCases()) {
        boards.push_back(Board::FromMasks(c.occupied));
    }
    const std::vector<DropCase>& cases = DropCases();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & (CASES - 1);
        Board board = boards[k];
        benchmark::DoNotOptimize(board.PredictLines(cases[k].cells));
        benchmark::DoNotOptimize(board.Drop(cases[k].cells));
    }
}

// Crowded boards with the late band of pool 1, so a fair share of deals
// needs the rescue step.
void DealMask(benchmark::State& state) {
    const DifficultyBands bands = DifficultyBands::LoadPool(TESSAROO_RESOURCE_DIR, 1);
    std::vector<BoardMask> boards;
    engine::Random random(3);
    for (std::size_t i = 0; i < CASES; ++i) {
        boards.push_back(BoardMask::FromMasks(RandomBits(random) | RandomBits(random)));
    }
    DealDraw dealer;
    const DrawContext context{WoodConfig::GameType::Default, 1, 5000, &bands};
    std::size_t i = 0;
    long long rescues = 0;
    for (auto _ : state) {
        const BoardMask& board = boards[i++ & (CASES - 1)];
        const DealResult result = dealer.CreateMethod(random, context, 3, [&](int type) {
            return TypeFit::CanPlace(board, Catalogue(), type);
        });
        rescues += result.rescueSlot >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(result);
    }
    state.counters["rescue share"] =
        benchmark::Counter(static_cast<double>(rescues) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(FitSearch<BoardMask>)->Name("FitSearch/Mask");
BENCHMARK(FitSearch<PlainBoard>)->Name("FitSearch/Plain");
BENCHMARK(LineClear<BoardMask>)->Name("LineClear/Mask");
BENCHMARK(LineClear<PlainBoard>)->Name("LineClear/Plain");
BENCHMARK(DealMask)->Name("Deal/Mask");

BENCHMARK_MAIN();
