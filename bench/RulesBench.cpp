// Hot paths of the rules core: fit search by type, a drop with its line clear
// and prediction, a whole deal with the rescue step, every next board of a
// piece, and one step of the greedy bot. bench/RulesFloorBench.cpp does the
// same work on a bare bitboard, for comparison; the two build their cases alike.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/BoardMask.h"
#include "game/board/MoveGen.h"
#include "game/board/PlainBoard.h"
#include "game/board/ShapeCatalogue.h"
#include "game/board/TypeFit.h"
#include "game/dealing/DealDraw.h"
#include "game/dealing/DifficultyBands.h"
#include "tests/support/RandomBits.h"
#include "tools/sim/GreedyBot.h"

using namespace Tessaroo;

namespace {

constexpr std::size_t CASES = 4096;  // a power of two, for cheap wrap-around

const ShapeCatalogue& Catalogue() {
    static const ShapeCatalogue catalogue = ShapeCatalogue::Load(TESSAROO_RESOURCE_DIR);
    return catalogue;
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
    const PieceShape* shape;
    Coord head;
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
            made.push_back({occupied & ~spot, &shape, head, cells});
        }
        return made;
    }();
    return cases;
}

// Predict, drop and clear. The mask path places the piece as its shifted
// mask; the loops, and the board's own path for the effects, take the cells
// as a list and give the piece-ordered lists and the fall order too.
template <class Board>
std::vector<Board> DropBoards() {
    std::vector<Board> boards;
    for (const DropCase& c : DropCases()) {
        boards.push_back(Board::FromMasks(c.occupied));
    }
    return boards;
}

template <class Board>
void LineClear(benchmark::State& state) {
    const std::vector<Board> boards = DropBoards<Board>();
    const std::vector<DropCase>& cases = DropCases();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & (CASES - 1);
        Board board = boards[k];
        benchmark::DoNotOptimize(board.PredictLines(cases[k].cells));
        benchmark::DoNotOptimize(board.Drop(cases[k].cells));
    }
}

void LineClearMask(benchmark::State& state) {
    const std::vector<BoardMask> boards = DropBoards<BoardMask>();
    const std::vector<DropCase>& cases = DropCases();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & (CASES - 1);
        BoardMask board = boards[k];
        const std::uint64_t cells = cases[k].shape->CellsAt(cases[k].head);
        benchmark::DoNotOptimize(board.PredictMask(cells));
        benchmark::DoNotOptimize(board.DropMask(cells));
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
    const ShapeCatalogue& catalogue = Catalogue();
    const DrawContext context{WoodConfig::GameType::Default, 1, 5000, &bands};
    std::size_t i = 0;
    long long rescues = 0;
    long long fitsAsked = 0;
    for (auto _ : state) {
        const BoardMask& board = boards[i++ & (CASES - 1)];
        const DealResult result = dealer.CreateMethod(random, context, 3, [&](int type) {
            ++fitsAsked;
            return TypeFit::CanPlace(board, catalogue, type);
        });
        rescues += result.rescueSlot >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(result);
    }
    state.counters["rescue share"] =
        benchmark::Counter(static_cast<double>(rescues) / static_cast<double>(state.iterations()));
    state.counters["fits"] = benchmark::Counter(static_cast<double>(fitsAsked) /
                                                static_cast<double>(state.iterations()));
}

struct Position {
    BoardMask board;
    SimTray tray;
};

// Where the greedy bot stands before each of its drops: rounds played by the
// bot itself from an empty board, each slot of the tray a uniform basic type,
// a new round whenever nothing fits.
const std::vector<Position>& Positions() {
    static const std::vector<Position> positions = [] {
        engine::Random random(4);
        std::vector<Position> made;
        BoardMask board;
        SimTray tray{-1, -1, -1};
        while (made.size() < CASES) {
            if (tray[0] < 0 && tray[1] < 0 && tray[2] < 0) {
                for (int& type : tray) {
                    type = random.Range(0, Globals::MAX_BASIC_BLOCK_TYPE);
                }
            }
            const SimMove move = GreedyBot::Choose(board, tray, Catalogue());
            if (move.slot < 0) {
                board = BoardMask();
                tray = {-1, -1, -1};
                continue;
            }
            made.push_back({board, tray});
            int& type = tray[static_cast<std::size_t>(move.slot)];
            board.Drop(*Catalogue().Shape(type), move.head);
            type = -1;
        }
        return made;
    }();
    return positions;
}

// Every next board of each waiting piece of those positions; items are boards.
void MoveGenMask(benchmark::State& state) {
    const std::vector<Position>& positions = Positions();
    std::size_t i = 0;
    std::int64_t boards = 0;
    for (auto _ : state) {
        const Position& position = positions[(i / 3) & (CASES - 1)];
        const int type = position.tray[i % 3];
        ++i;
        if (type < 0) {
            continue;
        }
        const NextBoards next = MoveGen::All(position.board, *Catalogue().Shape(type));
        benchmark::DoNotOptimize(next.data());
        boards += static_cast<std::int64_t>(next.size());
    }
    state.SetItemsProcessed(boards);
}

// One drop of the greedy bot: its choice over every next board of the tray,
// then the drop itself; items are drops.
void GreedyStepMask(benchmark::State& state) {
    const std::vector<Position>& positions = Positions();
    std::size_t i = 0;
    for (auto _ : state) {
        const Position& position = positions[i++ & (CASES - 1)];
        const SimMove move = GreedyBot::Choose(position.board, position.tray, Catalogue());
        BoardMask board = position.board;
        const int type = position.tray[static_cast<std::size_t>(move.slot)];
        benchmark::DoNotOptimize(board.Drop(*Catalogue().Shape(type), move.head));
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(FitSearch<BoardMask>)->Name("FitSearch/Mask");
BENCHMARK(FitSearch<PlainBoard>)->Name("FitSearch/Plain");
BENCHMARK(LineClearMask)->Name("LineClear/Mask");
BENCHMARK(LineClear<BoardMask>)->Name("LineClear/Effects");
BENCHMARK(LineClear<PlainBoard>)->Name("LineClear/Plain");
BENCHMARK(DealMask)->Name("Deal/Mask");
BENCHMARK(MoveGenMask)->Name("MoveGen/Mask");
BENCHMARK(GreedyStepMask)->Name("GreedyStep/Mask");

BENCHMARK_MAIN();
