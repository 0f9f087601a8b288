// The texts a saved round and the daily reset read back from the store: the
// board and pieces texts and the date texts. Whatever a hand edit, an older
// build or a damaged file left there, reading must not crash, and what is
// read must write back to the same meaning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/board/BoardText.h"
#include "game/playerdata/DateText.h"
#include "game/round/SavedRound.h"
#include "game/shell/DateTimeText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace Tessaroo;

    const std::uint64_t board = BoardText::Read(text);
    if (BoardText::Read(BoardText::Write(board)) != board) std::abort();

    const auto blocks = SavedRound::ParseBlocks(text);
    if (SavedRound::ParseBlocks(SavedRound::BlocksText(blocks)) != blocks) std::abort();

    if (const auto parts = DateText::Split(text)) {
        if (!DateText::IsValid(text)) std::abort();
    }
    if (const auto time = DateTimeText::Parse(text)) {
        const auto again = DateTimeText::Parse(DateTimeText::Format(*time));
        if (!again || again->ToSeconds() != time->ToSeconds()) std::abort();
    }
    return 0;
}
