// The floor of the rules benchmarks: the same work as RulesBench's mask
// entries on a bare bitboard (a uint64 board, one precomputed mask per piece,
// one OR and a row/column fold), written here from nothing but the standard
// library and the shape file, so what the game's own code costs on top shows
// as the gap. It links no game code. The cases are built as RulesBench
// builds them, from the same generator and seeds, so both measure the same
// boards.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

constexpr std::size_t CASES = 4096;
constexpr std::uint64_t ROW0 = 0xFFULL;
constexpr std::uint64_t COL0 = 0x0101010101010101ULL;
constexpr int BASIC_TYPES = 19;  // the dealer's basic set, 0..18
constexpr int DEAL_TYPES = 34;   // the widened range at its widest, 0..33

// PCG32 with a rejection range: the draws of the game's generator.
class Pcg {
public:
    explicit Pcg(std::uint64_t seed) {
        _inc = (seed << 1u) | 1u;
        Next();
        _state += seed;
        Next();
    }
    std::uint32_t Next() {
        const std::uint64_t old = _state;
        _state = old * 6364136223846793005ULL + _inc;
        const auto x = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (x >> rot) | (x << ((32u - rot) & 31u));
    }
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        const auto span = static_cast<std::uint32_t>(hi - lo);
        const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
        std::uint32_t r;
        do {
            r = Next();
        } while (r < limit);
        return lo + static_cast<int>(r % span);
    }
    std::uint64_t Bits() { return static_cast<std::uint64_t>(Next()) << 32 | Next(); }

private:
    std::uint64_t _state = 0;
    std::uint64_t _inc = 0;
};

int Count(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * COL0) >> 56);
}

std::uint64_t FullRows(std::uint64_t b) {
    b &= b >> 1;
    b &= b >> 2;
    b &= b >> 4;
    return b & COL0;
}
std::uint64_t FullCols(std::uint64_t b) {
    b &= b >> 8;
    b &= b >> 16;
    b &= b >> 32;
    return b & ROW0;
}

// A piece: its cells as one mask with the head on bit -lead, the heads that
// keep it on the board, and the bit distances for the fit search.
struct Piece {
    std::uint64_t mask = 0;
    int lead = 0;
    int cells = 0;
    std::uint64_t valid = 0;
    std::array<int, 9> order{};  // bit distance of each cell from the head, file order
    std::array<int, 9> down{};
    std::array<int, 9> up{};
    int downs = 0;
    int ups = 0;

    std::uint64_t At(int head) const { return mask << (head + lead); }
    std::uint64_t Fits(std::uint64_t board) const {
        const std::uint64_t free = ~board;
        std::uint64_t fits = valid & free;
        for (int i = 0; i < downs; ++i) fits &= free >> down[static_cast<std::size_t>(i)];
        for (int i = 0; i < ups; ++i) fits &= free << up[static_cast<std::size_t>(i)];
        return fits;
    }
};

const std::vector<Piece>& Pieces() {
    static const std::vector<Piece> pieces = [] {
        std::ifstream in(std::string(TESSAROO_RESOURCE_DIR) + "/blockType.json");
        const nlohmann::json root = nlohmann::json::parse(in);
        std::vector<Piece> made;
        for (const nlohmann::json& type : root.at("typeList")) {
            Piece piece;
            std::vector<std::array<int, 2>> cells;
            for (const nlohmann::json& c : type.at("coords")) {
                cells.push_back({c.at("coordX").get<int>(), c.at("coordY").get<int>()});
            }
            piece.cells = static_cast<int>(cells.size());
            for (int head = 0; head < 64; ++head) {
                bool on = true;
                for (const auto& c : cells) {
                    const int r = head / 8 + c[0], col = head % 8 + c[1];
                    on = on && r >= 0 && r < 8 && col >= 0 && col < 8;
                }
                if (on) piece.valid |= 1ULL << head;
            }
            piece.lead = 64;
            for (const auto& c : cells) piece.lead = std::min(piece.lead, c[0] * 8 + c[1]);
            for (const auto& c : cells) {
                const int shift = c[0] * 8 + c[1];
                piece.order[static_cast<std::size_t>(&c - cells.data())] = shift;
                piece.mask |= 1ULL << (shift - piece.lead);
                if (shift > 0) piece.down[static_cast<std::size_t>(piece.downs++)] = shift;
                if (shift < 0) piece.up[static_cast<std::size_t>(piece.ups++)] = -shift;
            }
            made.push_back(piece);
        }
        return made;
    }();
    return pieces;
}

int Lines(std::uint64_t rows, std::uint64_t cols) {
    // Column heads spread to one a byte, then every byte summed by a multiply.
    const std::uint64_t spread = ((cols * 0x8040201008040201ULL) >> 7) & COL0;
    return static_cast<int>(((rows + spread) * COL0) >> 56);
}

// One drop on a fitting head: the board after its lines are cleared, and the points.
struct Drop {
    std::uint64_t board;
    int points;
};
Drop DropAt(std::uint64_t board, const Piece& piece, int head) {
    const std::uint64_t after = board | piece.At(head);
    const std::uint64_t rows = FullRows(after) & ~FullRows(board);
    const std::uint64_t cols = FullCols(after) & ~FullCols(board);
    const int lines = Lines(rows, cols);
    return {after & ~(rows * ROW0 | cols * COL0), piece.cells + 5 * lines * (lines + 1)};
}

// RulesBench's crowded boards: a spot for a random piece, rows and columns
// filled through its cells.
struct DropCase {
    std::uint64_t board;
    int type;
    int head;
};
const std::vector<DropCase>& DropCases() {
    static const std::vector<DropCase> cases = [] {
        Pcg random(2);
        std::vector<DropCase> made;
        const auto count = static_cast<int>(Pieces().size());
        while (made.size() < CASES) {
            const int type = random.Range(0, count);
            const Piece& piece = Pieces()[static_cast<std::size_t>(type)];
            const int head = random.Range(0, 64);
            if ((piece.valid >> head & 1ULL) == 0) continue;
            std::uint64_t board = random.Bits() | random.Bits();
            for (int i = 0; i < piece.cells; ++i) {
                const int bit = head + piece.order[static_cast<std::size_t>(i)];
                if (random.Range(0, 2) == 0) board |= ROW0 << (8 * (bit / 8));
                if (random.Range(0, 2) == 0) board |= COL0 << (bit % 8);
            }
            made.push_back({board & ~piece.At(head), type, head});
        }
        return made;
    }();
    return cases;
}

// Predict (the lines the drop would complete), then drop and clear.
void LineClearFloor(benchmark::State& state) {
    const std::vector<DropCase>& cases = DropCases();
    const std::vector<Piece>& pieces = Pieces();
    std::size_t i = 0;
    for (auto _ : state) {
        const DropCase& c = cases[i++ & (CASES - 1)];
        const Piece& piece = pieces[static_cast<std::size_t>(c.type)];
        const std::uint64_t after = c.board | piece.At(c.head);
        const std::uint64_t predicted = FullRows(after) * ROW0 | FullCols(after) * COL0;
        benchmark::DoNotOptimize(predicted);
        benchmark::DoNotOptimize(DropAt(c.board, piece, c.head));
    }
}

// Three uniform types on a crowded board; when none fits, one slot is dealt
// again up to ten times, the tenth time the single cell.
void DealFloor(benchmark::State& state) {
    const std::vector<Piece>& pieces = Pieces();
    std::vector<std::uint64_t> boards;
    Pcg random(3);
    for (std::size_t i = 0; i < CASES; ++i) boards.push_back(random.Bits() | random.Bits());
    std::size_t i = 0;
    long long rescues = 0;
    long long fitsAsked = 0;
    for (auto _ : state) {
        const std::uint64_t board = boards[i++ & (CASES - 1)];
        std::array<int, 3> types{};
        int fitting = 0;
        for (int& type : types) {
            type = random.Range(0, DEAL_TYPES);
            fitting += pieces[static_cast<std::size_t>(type)].Fits(board) != 0 ? 1 : 0;
            ++fitsAsked;
        }
        if (fitting == 0) {
            ++rescues;
            int& type = types[static_cast<std::size_t>(random.Range(0, 3))];
            for (int attempt = 1; attempt <= 10; ++attempt) {
                type = attempt < 10 ? random.Range(0, DEAL_TYPES) : 0;
                ++fitsAsked;
                if (pieces[static_cast<std::size_t>(type)].Fits(board) != 0) break;
            }
        }
        benchmark::DoNotOptimize(types);
    }
    state.counters["rescue share"] =
        benchmark::Counter(static_cast<double>(rescues) / static_cast<double>(state.iterations()));
    state.counters["fits"] = benchmark::Counter(static_cast<double>(fitsAsked) /
                                                static_cast<double>(state.iterations()));
}

// The greedy bot: of every drop of every waiting piece, the one that keeps
// the other pieces placeable, then scores most, then leaves the fewest
// enclosed free cells, then the fewest cells; the first on a tie.
struct Move {
    int slot = -1;
    int head = 0;
};
int Enclosed(std::uint64_t board) {
    const std::uint64_t free = ~board;
    const std::uint64_t open = (free << 8) | (free >> 8) | ((free << 1) & 0xFEFEFEFEFEFEFEFEULL) |
                               ((free >> 1) & 0x7F7F7F7F7F7F7F7FULL);
    return Count(free & ~open);
}
Move Choose(std::uint64_t board, const std::array<int, 3>& tray) {
    const std::vector<Piece>& pieces = Pieces();
    Move best;
    std::int64_t bestKey = -1;
    for (int slot = 0; slot < 3; ++slot) {
        const int type = tray[static_cast<std::size_t>(slot)];
        if (type < 0) continue;
        const Piece& piece = pieces[static_cast<std::size_t>(type)];
        const int a = tray[static_cast<std::size_t>((slot + 1) % 3)];
        const int b = tray[static_cast<std::size_t>((slot + 2) % 3)];
        for (std::uint64_t rest = piece.Fits(board); rest != 0; rest &= rest - 1) {
            const int head = std::countr_zero(rest);
            const Drop drop = DropAt(board, piece, head);
            const int others =
                (a >= 0 && pieces[static_cast<std::size_t>(a)].Fits(drop.board) != 0 ? 1 : 0) +
                (b >= 0 && pieces[static_cast<std::size_t>(b)].Fits(drop.board) != 0 ? 1 : 0);
            const std::int64_t key = (static_cast<std::int64_t>(others) << 40) |
                                     (static_cast<std::int64_t>(drop.points) << 16) |
                                     ((64 - Enclosed(drop.board)) << 8) | (64 - Count(drop.board));
            if (key > bestKey) {
                best = {slot, head};
                bestKey = key;
            }
        }
    }
    return best;
}

// The positions of RulesBench: the bot's own rounds, uniform basic types.
struct Position {
    std::uint64_t board;
    std::array<int, 3> tray;
};
const std::vector<Position>& Positions() {
    static const std::vector<Position> positions = [] {
        Pcg random(4);
        std::vector<Position> made;
        std::uint64_t board = 0;
        std::array<int, 3> tray{-1, -1, -1};
        while (made.size() < CASES) {
            if (tray[0] < 0 && tray[1] < 0 && tray[2] < 0) {
                for (int& type : tray) type = random.Range(0, BASIC_TYPES);
            }
            const Move move = Choose(board, tray);
            if (move.slot < 0) {
                board = 0;
                tray = {-1, -1, -1};
                continue;
            }
            made.push_back({board, tray});
            int& type = tray[static_cast<std::size_t>(move.slot)];
            board = DropAt(board, Pieces()[static_cast<std::size_t>(type)], move.head).board;
            type = -1;
        }
        return made;
    }();
    return positions;
}

// Every next board of one waiting piece, into an array; items are boards.
void MoveGenFloor(benchmark::State& state) {
    const std::vector<Position>& positions = Positions();
    const std::vector<Piece>& pieces = Pieces();
    std::array<std::uint64_t, 64> next{};
    std::size_t i = 0;
    std::int64_t boards = 0;
    for (auto _ : state) {
        const Position& position = positions[(i / 3) & (CASES - 1)];
        const int type = position.tray[i % 3];
        ++i;
        if (type < 0) continue;
        const Piece& piece = pieces[static_cast<std::size_t>(type)];
        std::size_t n = 0;
        for (std::uint64_t rest = piece.Fits(position.board); rest != 0; rest &= rest - 1) {
            next[n++] = DropAt(position.board, piece, std::countr_zero(rest)).board;
        }
        benchmark::DoNotOptimize(next.data());
        benchmark::ClobberMemory();
        boards += static_cast<std::int64_t>(n);
    }
    state.SetItemsProcessed(boards);
}

// One drop of the bot: its choice, then the drop; items are drops.
void GreedyStepFloor(benchmark::State& state) {
    const std::vector<Position>& positions = Positions();
    std::size_t i = 0;
    for (auto _ : state) {
        const Position& position = positions[i++ & (CASES - 1)];
        const Move move = Choose(position.board, position.tray);
        const int type = position.tray[static_cast<std::size_t>(move.slot)];
        benchmark::DoNotOptimize(
            DropAt(position.board, Pieces()[static_cast<std::size_t>(type)], move.head));
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(LineClearFloor)->Name("LineClear/Floor");
BENCHMARK(DealFloor)->Name("Deal/Floor");
BENCHMARK(MoveGenFloor)->Name("MoveGen/Floor");
BENCHMARK(GreedyStepFloor)->Name("GreedyStep/Floor");

BENCHMARK_MAIN();
