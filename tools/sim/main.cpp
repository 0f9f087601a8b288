// tessaroo-sim: plays classic rounds on the rules core so a designer can
// compare piece pools by score, round length and how often the rescue step
// has to step in.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "SimOptions.h"
#include "SimRound.h"
#include "SimStats.h"
#include "SimTasks.h"
#include "game/board/ShapeCatalogue.h"
#include "game/dealing/DifficultyBands.h"
#include "game/rewards/TaskData.h"
#include "game/util/DataError.h"
#include "game/util/TextFile.h"

#ifndef TESSAROO_RESOURCE_DIR
#define TESSAROO_RESOURCE_DIR "resources"
#endif

using namespace Tessaroo;

namespace {

// The task table as the game reads and checks it.
std::vector<TaskItemData> LoadTasks(const std::string& resources) {
    // Both the parser and DataError get this full path, so a failure can be traced to the file
    // that was read.
    const std::string path = resources + "/" + std::string(TaskData::RESOURCE_NAME) + ".json";
    TaskData data = TaskData::Parse(TextFile::ReadJson(path), path);
    const std::vector<std::string> problems = data.Problems();
    // One problem is enough to refuse the whole table, and only the first is reported. Run loads
    // the tasks before anything else, so a bad table ends the program before any round is played.
    if (!problems.empty()) throw DataError(path, problems.front());
    // The list is a member of a local object, which a plain return would copy; the move hands its
    // storage over instead.
    return std::move(data.taskInGameList);
}

// Tasks completed and rewards paid per round, for a returning player whose
// best opens the pool `name` names.
void PrintTasks(const std::vector<TaskItemData>& table, const std::vector<RoundOutcome>& rounds,
                int bestScore, const char* name, const SimOptions& options) {
    const SimTasks tasks(table, bestScore, options.payDrops);
    // The generator is rebuilt from the seed on each call, so both reports start from the same
    // state and differ only through the best score. It is separate from the dealer's and the bot's
    // generators, which are already done by then.
    engine::Random random(options.seed ^ 0x5bd1e995ULL);
    std::vector<int> completed, coins, rotates;
    // One counter per table row, indexed by the row number and added up over every round. Play
    // only adds to it, so it has to start at zero here.
    std::vector<long long> byTask(table.size(), 0);
    long long total = 0;
    for (const RoundOutcome& round : rounds) {
        // The generator carries on from round to round, so a round's tasks depend on the rounds
        // replayed before it as well as on its own drops.
        const TaskTally tally = tasks.Play(round.dropLog, random, byTask);
        completed.push_back(tally.completed);
        coins.push_back(tally.coins);
        rotates.push_back(tally.rotates);
        total += tally.completed;
    }
    std::printf("tasks, %s; drops after a completion that count for nothing: %d\n", name,
                options.payDrops);
    std::printf("%s\n", SimStats::Of(completed).Row("tasks per round").c_str());
    std::printf("%s\n", SimStats::Of(coins).Row("coins per round").c_str());
    std::printf("%s\n", SimStats::Of(rotates).Row("rotates per round").c_str());
    std::printf("completions by task:");
    for (std::size_t id = 0; id < byTask.size(); ++id) {
        // Rows that were never completed are left out, so the printed ids may skip numbers.
        if (byTask[id] == 0) continue;
        // The share is of completions, not of rounds: 30 completions of one task out of 120 in all
        // print as 25.0%.
        std::printf(
            " %zu: %.1f%%", id,
            total > 0 ? 100.0 * static_cast<double>(byTask[id]) / static_cast<double>(total) : 0.0);
    }
    std::printf("\n");
}

// Returns the exit code of the process. An unsound pool is reported here with 1, while load errors
// are thrown on to main.
int Run(const SimOptions& options) {
    const std::vector<TaskItemData> taskTable = LoadTasks(options.resources);
    const ShapeCatalogue catalogue = ShapeCatalogue::Load(options.resources);
    DifficultyBands bands;
    // Pool 0 means no pool file: the bands stay empty and SimRound gets a null pointer instead of
    // their address.
    if (options.pool != 0) {
        bands = DifficultyBands::LoadPool(options.resources, options.pool);
        // The check needs the number of shapes, so the catalogue has to be loaded first. Unlike
        // the task table, a pool has all its problems listed.
        const std::vector<std::string> problems = bands.Problems(catalogue.Count());
        if (!problems.empty()) {
            std::cerr << "tessaroo-sim: pool " << options.pool << " is not sound:\n";
            for (const std::string& problem : problems) {
                std::cerr << "  " << problem << "\n";
            }
            return 1;
        }
    }

    // Separate streams, so changing the bot leaves the dealer's draws alone
    // for as long as the boards agree.
    engine::Random dealRandom(options.seed);
    engine::Random botRandom(options.seed ^ 0x9e3779b97f4a7c15ULL);
    // The address of the bands goes in, so they are declared ahead of the round in this scope and
    // outlive it.
    SimRound round(catalogue, options.pool != 0 ? &bands : nullptr, options.pool, options.bot,
                   options.maxDrops);

    const auto rounds = static_cast<std::size_t>(options.rounds);
    // The first four lists get one entry per round and can be reserved. The last is read below as
    // one entry per rescue, so its size is not known in advance.
    std::vector<int> scores, drops, deals, rescues, rescueAttempts;
    std::vector<RoundOutcome> outcomes;
    outcomes.reserve(rounds);
    scores.reserve(rounds);
    drops.reserve(rounds);
    deals.reserve(rounds);
    rescues.reserve(rounds);
    long long capped = 0;
    long long rescueFailures = 0;
    // A steady clock does not jump when the system time is changed. Only the playing is timed, not
    // the loading or the reports.
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < rounds; ++i) {
        const RoundOutcome outcome = round.Play(dealRandom, botRandom, rescueAttempts);
        scores.push_back(outcome.score);
        drops.push_back(outcome.drops);
        deals.push_back(outcome.deals);
        rescues.push_back(outcome.rescues);
        capped += outcome.capped ? 1 : 0;
        rescueFailures += outcome.rescueFailures;
        // The whole outcome is kept, drop log included, because the task reports replay it twice
        // after the loop. Memory therefore grows with the number of rounds.
        outcomes.push_back(outcome);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("pool %d, %lld rounds, seed %llu, bot %s\n", options.pool, options.rounds,
                static_cast<unsigned long long>(options.seed),
                options.bot == SimBotKind::Greedy ? "greedy" : "random");
    std::printf("%-22s %12s %10s %10s %8s %10s %10s\n", "", "mean", "median", "p90", "min", "max",
                "samples");
    std::printf("%s\n", SimStats::Of(scores).Row("score").c_str());
    std::printf("%s\n", SimStats::Of(drops).Row("drops").c_str());
    std::printf("%s\n", SimStats::Of(deals).Row("deals").c_str());
    std::printf("%s\n", SimStats::Of(rescues).Row("rescues per round").c_str());
    std::printf("%s\n", SimStats::Of(rescueAttempts).Row("attempts per rescue").c_str());
    long long totalDeals = 0;
    for (int d : deals) {
        totalDeals += d;
    }
    // With 50 entries in rescueAttempts and 2000 deals this prints 2.50%. A run without deals
    // prints 0.00% instead of dividing by zero.
    std::printf(
        "rescue rate %.2f%% of deals, %lld rescues without a fitting piece, "
        "%lld rounds capped at %lld drops\n",
        totalDeals > 0
            ? 100.0 * static_cast<double>(rescueAttempts.size()) / static_cast<double>(totalDeals)
            : 0.0,
        rescueFailures, capped, options.maxDrops);
    // Both reports replay the same recorded drops, so the tasks have no effect on how the rounds
    // were played. The best scores 0 and 2001 fall on either side of the 2000 named in the labels.
    PrintTasks(taskTable, outcomes, 0, "best up to 2000: tasks 0-5", options);
    PrintTasks(taskTable, outcomes, 2001, "best above 2000: tasks 0-6", options);
    std::printf("%.3f s, %.0f rounds per second\n", seconds,
                seconds > 0 ? static_cast<double>(options.rounds) / seconds : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    SimOptions options;
    // Parse returns a message only when the command line is wrong. The usage text then goes to
    // stderr with exit code 1, whereas a request for help prints it to stdout and returns 0.
    if (const auto error = SimOptions::Parse(args, TESSAROO_RESOURCE_DIR, options)) {
        std::cerr << "tessaroo-sim: " << *error << "\n" << SimOptions::Usage();
        return 1;
    }
    if (options.help) {
        std::cout << SimOptions::Usage();
        return 0;
    }
    try {
        return Run(options);
    } catch (const DataError& e) {
        std::cerr << "tessaroo-sim: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tessaroo-sim: " << e.what() << "\n";
        return 1;
    }
}
