/*
 * Maps a score to the piece types that may be dealt at it. Pool JSON becomes a list of bands, and
 * the constructor derives from each a shared ticket source and a closed score interval. The three
 * vectors run in step, index for index, so FindBand and the header's FindTickets must pick the
 * same band. Problems only reports on a pool and changes nothing.
 */
#include "game/dealing/DifficultyBands.h"

#include <algorithm>
#include <climits>

#include "game/util/EverJson.h"
#include "game/util/TextFile.h"

namespace Tessaroo {

std::string DifficultyBands::PoolResourceName(int pool) {
    return "json/ideas" + std::to_string(pool) + "_gameBlockCreatedata";
}

DifficultyBands DifficultyBands::Parse(const nlohmann::json& root, std::string_view source) {
    std::vector<gameBlockCreatedata> datas;
    EverJson::LoadParsedToList(datas, root, source);
    return DifficultyBands(std::move(datas));
}

DifficultyBands DifficultyBands::LoadPool(const std::filesystem::path& resourceDir, int pool) {
    const std::filesystem::path path = resourceDir / (PoolResourceName(pool) + ".json");
    return Parse(TextFile::ReadJson(path), path.string());
}

DifficultyBands::DifficultyBands(std::vector<gameBlockCreatedata> datas)
    : _datas(std::move(datas)) {
    // Reads the member, because the parameter was emptied by the move above.
    for (const gameBlockCreatedata& band : _datas) {
        _tickets.push_back(TicketSource::Make(band.blockIDs));
        // Matches() as an interval: a negative limit is open, and a band with
        // both limits negative matches every score.
        _limits.push_back({band.minScore < 0 ? INT_MIN : band.minScore,
                           band.maxScore < 0 ? INT_MAX : band.maxScore});
    }
}

const std::vector<int>* DifficultyBands::FindBand(int score) const {
    for (const gameBlockCreatedata& band : _datas) {
        if (band.Matches(score)) {
            return &band.blockIDs;
        }
    }
    return nullptr;
}

std::vector<int> DifficultyBands::getBlockListByScore(int score) const {
    const std::vector<int>* band = FindBand(score);
    return band != nullptr ? *band : std::vector<int>();
}

std::vector<std::string> DifficultyBands::Problems(int typeCount) const {
    std::vector<std::string> problems;
    // Stops here, or the probe of 0 below would report the empty pool a second time as an
    // uncovered score.
    if (_datas.empty()) {
        problems.push_back("no bands");
        return problems;
    }
    for (std::size_t i = 0; i < _datas.size(); ++i) {
        const gameBlockCreatedata& band = _datas[i];
        const std::string name =
            "band " + std::to_string(i) + " (ID " + std::to_string(band.ID) + ")";
        if (band.blockIDs.empty()) {
            problems.push_back(name + " has no types");
        }
        for (int type : band.blockIDs) {
            if (type < 0 || type >= typeCount) {
                problems.push_back(name + " lists type " + std::to_string(type) +
                                   ", outside the catalogue");
            }
        }
        // A negative limit is open, so only two set limits can contradict each other.
        if (band.minScore >= 0 && band.maxScore >= 0 && band.maxScore < band.minScore) {
            problems.push_back(name + " ends before it starts");
        }
        if (i > 0) {
            // An open lower limit counts as 0, so a band from -1 followed by one from 0 is in
            // order; equal starts pass too.
            const int previousMin = std::max(_datas[i - 1].minScore, 0);
            if (std::max(band.minScore, 0) < previousMin) {
                problems.push_back(name + " starts below the band before it");
            }
        }
    }
    // Every band holds an interval of scores, so the first uncovered score, if
    // any, is 0 or just above some band's upper limit.
    std::vector<int> probes{0};
    for (const gameBlockCreatedata& band : _datas) {
        // Open-ended bands have nothing above them to probe, and INT_MAX is left out because
        // adding 1 would overflow. Bands 0..99 and 150..-1 give the probes 0 and 100, and 100 is
        // reported as uncovered.
        if (band.maxScore >= 0 && band.maxScore < INT_MAX) {
            probes.push_back(band.maxScore + 1);
        }
    }
    // Bands may be out of order, so this makes the reports run by ascending score.
    std::sort(probes.begin(), probes.end());
    for (int score : probes) {
        if (FindBand(score) == nullptr) {
            problems.push_back("no band covers score " + std::to_string(score));
        }
    }
    return problems;
}

}  // namespace Tessaroo
