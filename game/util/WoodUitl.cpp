/*
 * Writes the debug line, walks node trees to grey or layer them, and formats or compares times,
 * dates and strings. The tree walks handle a node before its children and return at once on null.
 * Date comparison goes through a file-local parser that first turns each text into three integers.
 */
#include "game/util/WoodUitl.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/board/ShapeTurn.h"
#include "game/board/WoodConfig.h"
#include "game/util/GreyShow.h"

namespace Tessaroo {

void WoodUitl::LogError(engine::App& app, std::string_view text) {
    if (!app.Extension<WoodConfig>().DEBUG_MODE) return;
    app.Extension<engine::Log>().Write("WoodLog:" + std::string(text));
}

void WoodUitl::GreyShow(engine::Node* go, bool b) {
    if (!go) return;
    auto* grey = go->GetComponent<Tessaroo::GreyShow>();
    // Added on first use, also when restoring, and found again by later calls.
    if (!grey) grey = go->AddComponent<Tessaroo::GreyShow>();
    if (b) {
        grey->ShowGrey();
    } else {
        grey->RemoveGrey();
    }
    for (std::size_t i = 0; i < go->ChildCount(); ++i) GreyShow(go->Child(i), b);
}

void WoodUitl::SetLayer(engine::Node* tf, int layer) {
    if (!tf) return;
    tf->layer = layer;
    for (std::size_t i = 0; i < tf->ChildCount(); ++i) SetLayer(tf->Child(i), layer);
}

double WoodUitl::getSecond(const engine::Clock& clock) {
    // Floors rather than rounds: 1.2349 becomes 1234 / 1000, so 1.234.
    return std::floor(clock.RealtimeSinceStartup() * 1000.0) / 1000.0;
}

namespace {

bool ParseDateParts(std::string_view text, std::array<long long, 3>& parts) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        pieces.push_back(
            text.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    // Only the first three pieces are read, so a fourth one does not change the result.
    if (pieces.size() < 3) {
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        std::string_view piece = pieces[i];
        while (!piece.empty() && piece.front() == ' ') {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && piece.back() == ' ') {
            piece.remove_suffix(1);
        }
        // from_chars takes a minus sign but no plus, so a leading plus is dropped first.
        if (!piece.empty() && piece.front() == '+') {
            piece.remove_prefix(1);
        }
        const auto result = std::from_chars(piece.data(), piece.data() + piece.size(), parts[i]);
        // The number must fill the whole piece: "7x" stops at the x and fails, as does a value too
        // large for long long.
        if (piece.empty() || result.ec != std::errc() ||
            result.ptr != piece.data() + piece.size()) {
            return false;
        }
    }
    return true;
}

}  // namespace

int WoodUitl::GetRotateBlockType(int blockType) {
    return ShapeTurn::TurnedType(blockType);
}

std::string WoodUitl::GetTimeStrBySecond(double seconds) {
    // Whole seconds toward zero, like a time span's components.
    const long long total =
        std::isfinite(seconds) ? static_cast<long long>(std::trunc(seconds)) : 0;
    // Remainders keep the sign of total: -75 gives minutes -1 and secs -15, so one sign goes in
    // front and both are printed as absolute values, "-01:15".
    const long long minutes = (total / 60) % 60;
    const long long secs = total % 60;
    char text[32];
    const char* sign = (minutes < 0 || secs < 0) ? "-" : "";
    std::snprintf(text, sizeof text, "%s%02lld:%02lld", sign, std::llabs(minutes),
                  std::llabs(secs));
    return text;
}

bool WoodUitl::IsSameDate(std::string_view date1, std::string_view date2) {
    std::array<long long, 3> a{};
    std::array<long long, 3> b{};
    if (!ParseDateParts(date1, a) || !ParseDateParts(date2, b)) {
        return false;
    }
    return a == b;
}

std::string WoodUitl::BinaryReverse(std::string_view text) {
    return std::string(text.rbegin(), text.rend());
}

}  // namespace Tessaroo
