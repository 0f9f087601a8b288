/*
 * Reads the simulator's command line into SimOptions. Apart from help, each flag takes exactly one
 * value, which is checked as it is read. Four flags are required, and whether they were given is
 * tracked apart from their values, because a default such as pool 1 is also a valid choice. Parse
 * answers with the first problem found, or with nothing when the options are complete.
 */
#include "SimOptions.h"

#include <charconv>
#include <limits>

namespace Tessaroo {

namespace {

// Accepts the text only if the whole of it is a number that fits T. "12x" stops before the end and
// is refused, as are an empty string, a leading space or plus sign, and a value out of range.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

std::string SimOptions::Usage() {
    return "usage: tessaroo-sim --pool N --rounds R --seed S --bot greedy|random\n"
           "                    [--resources DIR] [--max-drops D] [--pay-drops P]\n"
           "Plays R classic rounds with the real dealer and prints score, drops and\n"
           "rescue-step statistics. --pool 0 deals the score-widened type range.\n";
}

std::optional<std::string> SimOptions::Parse(const std::vector<std::string>& args,
                                             const std::string& defaultResources,
                                             SimOptions& options) {
    // Starts from fresh defaults, so nothing is left over from an earlier use of the same object.
    options = SimOptions();
    options.resources = defaultResources;
    bool havePool = false;
    bool haveRounds = false;
    bool haveSeed = false;
    bool haveBot = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Tested before the check for a value because help takes none. It returns at once, so the
        // required flags may be missing and later arguments are not looked at.
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            // rfind from position 0 is a prefix test. A last argument starting with two dashes is
            // reported as lacking its value, even if the flag is unknown; other text is called
            // unexpected.
            return flag.rfind("--", 0) == 0 ? flag + " needs a value"
                                            : "unexpected argument '" + flag + "'";
        }
        const std::string& value = args[++i];
        if (flag == "--pool") {
            if (!ParseNumber(value, options.pool) || options.pool < 0) {
                return "--pool wants a whole number 0 or above, not '" + value + "'";
            }
            havePool = true;
        } else if (flag == "--rounds") {
            if (!ParseNumber(value, options.rounds) || options.rounds < 1) {
                return "--rounds wants a whole number 1 or above, not '" + value + "'";
            }
            haveRounds = true;
        } else if (flag == "--seed") {
            // The seed is unsigned, so from_chars already refuses "-1" and no range test is
            // needed.
            if (!ParseNumber(value, options.seed)) {
                return "--seed wants a whole number 0 or above, not '" + value + "'";
            }
            haveSeed = true;
        } else if (flag == "--bot") {
            if (value == "greedy") {
                options.bot = SimBotKind::Greedy;
            } else if (value == "random") {
                options.bot = SimBotKind::Random;
            } else {
                return "--bot is greedy or random, not '" + value + "'";
            }
            haveBot = true;
        } else if (flag == "--resources") {
            options.resources = value;
        } else if (flag == "--max-drops") {
            if (!ParseNumber(value, options.maxDrops) || options.maxDrops < 1) {
                return "--max-drops wants a whole number 1 or above, not '" + value + "'";
            }
        } else if (flag == "--pay-drops") {
            if (!ParseNumber(value, options.payDrops) || options.payDrops < 0) {
                return "--pay-drops wants a whole number 0 or above, not '" + value + "'";
            }
        } else {
            return "unknown option '" + flag + "'";
        }
    }
    if (!havePool || !haveRounds || !haveSeed || !haveBot) {
        // Names just the first missing flag, in the order pool, rounds, seed, bot.
        return std::string("missing ") + (!havePool     ? "--pool"
                                          : !haveRounds ? "--rounds"
                                          : !haveSeed   ? "--seed"
                                                        : "--bot");
    }
    return std::nullopt;
}

}  // namespace Tessaroo
