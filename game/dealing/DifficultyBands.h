#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/dealing/TicketList.h"
#include "game/dealing/gameBlockCreatedata.h"

namespace Tessaroo {

// The score bands of one piece pool, in file order, and the band lookup.
class DifficultyBands {
public:
    DifficultyBands() = default;
    explicit DifficultyBands(std::vector<gameBlockCreatedata> datas);

    // "json/ideas<pool>_gameBlockCreatedata"
    static std::string PoolResourceName(int pool);
    // A JSON array of bands; throws DataError naming `source`.
    static DifficultyBands Parse(const nlohmann::json& root, std::string_view source);
    // <resourceDir>/json/ideas<pool>_gameBlockCreatedata.json
    static DifficultyBands LoadPool(const std::filesystem::path& resourceDir, int pool);

    const std::vector<gameBlockCreatedata>& Datas() const { return _datas; }

    // The first band, in file order, whose limits hold the score; null in a gap.
    const std::vector<int>* FindBand(int score) const;
    // A fresh copy of that band's tickets (empty in a gap): the caller may
    // take tickets out without touching the pool.
    std::vector<int> getBlockListByScore(int score) const;
    // The same band as the dealer draws from it, built once; null in a gap.
    const std::shared_ptr<const TicketSource>* FindTickets(int score) const {
        for (std::size_t i = 0; i < _limits.size(); ++i) {
            if (_limits[i].low <= score && score <= _limits[i].high) {
                return &_tickets[i];
            }
        }
        return nullptr;
    }

    // What the dealer expects of a pool and this one breaks: bands out of
    // ascending order, scores from 0 up that no band covers, empty bands,
    // types outside 0..typeCount-1. Empty when the pool is sound.
    std::vector<std::string> Problems(int typeCount) const;

private:
    std::vector<gameBlockCreatedata> _datas;
    std::vector<std::shared_ptr<const TicketSource>> _tickets;  // one per band, shared by copies
    // Each band's scores as one closed interval, open ends at INT_MIN and INT_MAX.
    struct Limits {
        int low;
        int high;
    };
    std::vector<Limits> _limits;
};

}  // namespace Tessaroo
