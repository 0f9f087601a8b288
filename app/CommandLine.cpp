/*
 * Turns the argument list into a CommandLine, or throws std::invalid_argument at the first thing
 * wrong. Parse() walks the list once, with each branch pulling its own value and checking its
 * form; rules that tie flags together are tested after the loop, so the order in which the flags
 * are given does not matter to them. Along the way it gathers the list of arguments that a
 * recording keeps. Nothing here opens or writes a file.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstddef>
#include <stdexcept>

#include "game/playerdata/StoredKeyKinds.h"

namespace Tessaroo {

namespace {

// The whole text must be the number: from_chars skips no spaces and takes no plus sign, the ptr
// test rejects a tail as in 12x, and empty or overflowing text sets ec. The minimum itself is
// accepted. For an unsigned T a minus sign fails too, so --seed -1 is an error rather than a huge
// seed.
template <class T>
T ParseNumber(const std::string& flag, const std::string& text, T minimum) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < minimum) {
        throw std::invalid_argument(flag + " expects a number of at least " +
                                    std::to_string(minimum) + ", not '" + text + "'");
    }
    return value;
}

}  // namespace

// The default size in this text repeats width and height in the header; change them together.
const char* CommandLine::Usage() {
    return "usage: tessaroo [options]\n"
           "  --size WxH          window size in pixels (default 450x800)\n"
           "  --data-dir DIR      where the player's progress is kept\n"
           "  --seed N            seed the random generator (replayable runs)\n"
           "  --now YYYY-MM-DDTHH:MM  the local date-time at start; it then advances\n"
           "                      with game time (default: the system's; a script starts\n"
           "                      on a fixed day so it replays the same any day)\n"
           "  --set KEY=VALUE     write a stored key before start (repeatable)\n"
           "  --headless          no window: a virtual clock at 60 frames a second\n"
           "  --frames N          with --headless: run N frames, print what happened\n"
           "  --script FILE       play a scenario script on the virtual clock, exit 0 or 1\n"
           "                      (in the window unless --headless)\n"
           "  --shots DIR         with --script: save its screenshots in DIR\n"
           "  --autoplay N        a bot plays N rounds, one JSON line per round\n"
           "  --mode MODE         with --autoplay: classic (default) or challenge rounds,\n"
           "                      chosen on the calendar\n"
           "  --print-layout      print the screen rectangles as JSON and exit\n"
           "  --audio-meter       with --headless: mix the sound as a device would and print\n"
           "                      its peak and clipped samples at the end\n"
           "  --resources DIR     load the game's files from DIR\n"
           "  --scene NAME        start in another scene (Demo: the engine demo)\n"
           "  --record FILE       write the session (flags, seed, start time, every input)\n"
           "                      to FILE for --replay\n"
           "  --replay FILE       play a recorded session again (in the window unless\n"
           "                      --headless) and check it ends as it did\n"
           "  --trace FILE        write what happened (sounds, views, scenes, analytics)\n"
           "                      to FILE, one JSON object a line\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Marks the flag's own position, since value() moves i on to the argument it takes.
        const std::size_t first = i;
        const std::string& flag = args[i];
        // Takes the next argument, whatever it looks like, and leaves i on it so that the loop's
        // own ++i steps past. The flag reference was bound before i moved, so it still names the
        // flag in later messages.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(flag + " expects a value");
            return args[++i];
        };
        if (flag == "--headless") {
            c.headless = true;
        } else if (flag == "--print-layout") {
            c.printLayout = true;
        } else if (flag == "--audio-meter") {
            c.audioMeter = true;
        } else if (flag == "--help" || flag == "-h") {
            c.help = true;
        } else if (flag == "--frames") {
            c.frames = ParseNumber<int>(flag, value(), 0);
        } else if (flag == "--autoplay") {
            c.autoplayRounds = ParseNumber<int>(flag, value(), 1);
        } else if (flag == "--mode") {
            const std::string& mode = value();
            if (mode != "classic" && mode != "challenge") {
                throw std::invalid_argument("--mode expects classic or challenge, not '" + mode +
                                            "'");
            }
            c.autoplayChallenge = mode == "challenge";
            // Kept because classic is also the default: autoplayChallenge alone cannot tell
            // whether --mode was given.
            c.modeGiven = true;
        } else if (flag == "--script") {
            c.scriptFile = value();
        } else if (flag == "--shots") {
            c.shotsDir = value();
        } else if (flag == "--data-dir") {
            c.dataDir = value();
        } else if (flag == "--scene") {
            c.scene = value();
            // An unset scene means the normal launch, so an empty name is refused rather than
            // stored as a scene.
            if (c.scene->empty()) throw std::invalid_argument("--scene expects a scene name");
        } else if (flag == "--record") {
            c.recordFile = value();
            // Skips the copy at the end of the loop, which leaves --record and its file out of the
            // kept arguments.
            continue;
        } else if (flag == "--replay") {
            c.replayFile = value();
        } else if (flag == "--trace") {
            c.traceFile = value();
        } else if (flag == "--resources") {
            c.resourceDir = value();
        } else if (flag == "--seed") {
            c.seed = ParseNumber<std::uint64_t>(flag, value(), 0);
        } else if (flag == "--now") {
            const std::string& text = value();
            c.now = engine::DateTime::Parse(text);
            if (!c.now) {
                throw std::invalid_argument("--now expects a date-time YYYY-MM-DDTHH:MM, not '" +
                                            text + "'");
            }
        } else if (flag == "--size") {
            const std::string& text = value();
            // Splits at the first x: 450x800 gives 450 and 800. 450x800x2 leaves 800x2 as the
            // height, which ParseNumber refuses, as it does an empty side or one under 64.
            const auto x = text.find('x');
            if (x == std::string::npos)
                throw std::invalid_argument("--size expects WxH, e.g. 450x800");
            c.width = ParseNumber<int>(flag, text.substr(0, x), 64);
            c.height = ParseNumber<int>(flag, text.substr(x + 1), 64);
            c.sizeGiven = true;
        } else if (flag == "--set") {
            const std::string& text = value();
            // The first equals sign splits, so a value may hold more of them: a=b=c stores b=c
            // under a. An empty key is refused; an empty value passes here and is left to the kind
            // check.
            const auto eq = text.find('=');
            if (eq == std::string::npos || eq == 0) {
                throw std::invalid_argument("--set expects KEY=VALUE, not '" + text + "'");
            }
            const std::string key = text.substr(0, eq), stored = text.substr(eq + 1);
            // A known key takes only its own kind: an empty text over a score
            // would read back as the default.
            if (const auto kind = KindOfStoredKey(key); kind && !IsValueOfKind(*kind, stored)) {
                throw std::invalid_argument("--set " + key + " holds " + StoredKindName(*kind) +
                                            ", not '" + stored + "'");
            }
            c.storeWrites.emplace_back(key, stored);
        } else {
            throw std::invalid_argument("unknown option '" + flag + "'");
        }
        // Copies the flag with whatever value it took. For --seed 7 starting at index 2, first is
        // 2 and i is now 3, so elements 2 and 3 are added.
        c.arguments.insert(c.arguments.end(), args.begin() + static_cast<std::ptrdiff_t>(first),
                           args.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
    // Giving --autoplay satisfies this rule as well as --headless does.
    if (c.audioMeter && !c.headless && !c.autoplayRounds) {
        throw std::invalid_argument("--audio-meter mixes on the virtual clock: add --headless");
    }
    if (c.modeGiven && !c.autoplayRounds) {
        throw std::invalid_argument("--mode chooses what --autoplay plays: add --autoplay N");
    }
    // Tests whether the flag was given, not its value, so --frames 0 needs --headless too.
    if (c.frames && !c.headless) {
        throw std::invalid_argument("--frames runs on the virtual clock: add --headless");
    }
    if (!c.shotsDir.empty() && c.scriptFile.empty()) {
        throw std::invalid_argument("--shots names where a --script saves its screenshots");
    }
    if (c.frames && !c.scriptFile.empty()) {
        throw std::invalid_argument("choose one of --frames and --script");
    }
    if (!c.replayFile.empty()) {
        // A replay starts as the recorded session did; nothing may change that.
        const bool changesTheStart = c.seed || c.now || c.scene || c.sizeGiven ||
                                     !c.storeWrites.empty() || !c.scriptFile.empty() ||
                                     c.autoplayRounds || c.frames || c.printLayout ||
                                     !c.recordFile.empty();
        if (changesTheStart) {
            throw std::invalid_argument(
                "--replay takes the seed, start time, scene, size, stored keys and input from "
                "the recording; it goes only with --headless, --data-dir, --resources and "
                "--trace");
        }
    }
    if (!c.recordFile.empty() && c.printLayout) {
        throw std::invalid_argument("--print-layout has no session to record");
    }
    return c;
}

}  // namespace Tessaroo
