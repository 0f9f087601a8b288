/*
 * Lets scenario scripts check which analytics events were logged. Each expectation reads the event
 * file again, turns every event into one line of text and compares it with the script's words. A
 * shared cursor remembers how far earlier expectations have matched, so a script walks forward
 * through the log.
 */
#include "game/services/AnalyticsScenarioChecks.h"

#include <cstddef>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/scenario/ScenarioHooks.h"
#include "game/services/AnalyticsServices.h"

namespace Tessaroo {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

// One logged event as a script writes it: NAME KEY=VALUE ...
std::vector<std::string> ReadEvents(engine::App& app) {
    std::vector<std::string> events;
    AnalyticsServices* services = AnalyticsServices::Find(app);
    if (!services) return events;
    std::ifstream in(services->EventFile());
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a line that is not valid JSON yields a discarded value and
        // is skipped, as is one without a name.
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.contains("name")) continue;
        std::string text = event["name"].get<std::string>();
        for (const auto& param : event.value("params", nlohmann::json::array())) {
            // Parameters are stored as two-element arrays, which keeps their order; an entry of
            // another size is left out of the text.
            if (param.size() == 2) {
                text += " " + param[0].get<std::string>() + "=" + param[1].get<std::string>();
            }
        }
        events.push_back(text);
    }
    return events;
}

std::string NameOf(const std::string& event) {
    // Without a space find returns npos, and substr then yields the whole text, which is right for
    // an event with no parameters.
    return event.substr(0, event.find(' '));
}

std::string Since(const std::vector<std::string>& events, std::size_t from) {
    std::string seen;
    for (std::size_t i = from; i < events.size(); ++i)
        seen += (seen.empty() ? "" : "; ") + events[i];
    return seen.empty() ? std::string("none") : seen;
}

// Events already matched by earlier expectations, per app.
struct Cursor {
    // An index into the list from ReadEvents, which is rebuilt on each check; it stays meaningful
    // because new events are appended after the old ones.
    std::size_t next = 0;
};

Result ExpectEvent(engine::App& app, Cursor& cursor, const Args& args) {
    if (args.empty()) return std::string("expected 'expect analytics NAME [KEY=VALUE]...'");
    if (!AnalyticsServices::Find(app)) return std::string("no analytics (start in Loading)");
    std::string wanted = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) wanted += " " + args[i];
    const std::vector<std::string> events = ReadEvents(app);
    // Events of other names are passed over, and a match moves the cursor beyond them too. With A,
    // B, A logged, expecting A twice sets the cursor to 1 and then 3, after which B can no longer
    // be matched.
    for (std::size_t i = cursor.next; i < events.size(); ++i) {
        if (NameOf(events[i]) != args[0]) continue;
        // The first event of the name decides: different parameters fail here, even if a later
        // event would fit, and the cursor stays where it was.
        if (events[i] != wanted) return "the next " + args[0] + " was: " + events[i];
        cursor.next = i + 1;
        return std::nullopt;
    }
    return "no " + args[0] + " event; since the last match: " + Since(events, cursor.next);
}

Result ExpectNoEvent(engine::App& app, const Cursor& cursor, const Args& args) {
    if (args.size() != 1) return std::string("expected 'expect noanalytics NAME'");
    const std::vector<std::string> events = ReadEvents(app);
    // Looks from the cursor to the end of the log without moving it, so this check does not affect
    // later expectations.
    for (std::size_t i = cursor.next; i < events.size(); ++i) {
        if (NameOf(events[i]) == args[0]) return "sent: " + events[i];
    }
    return std::nullopt;
}

// The dependency check answers half a second of game time after start-up; a
// script that does not care about that wait cuts it short.
Result AnalyticsStep(engine::App& app, const Args& args) {
    if (args.size() != 1 || args[0] != "ready") return std::string("expected 'analytics ready'");
    AnalyticsServices* services = AnalyticsServices::Find(app);
    if (!services) return std::string("no analytics (start in Loading)");
    if (!services->CompleteDependencyCheck()) {
        return std::string("the dependency check did not report");
    }
    return std::nullopt;
}

}  // namespace

void AddAnalyticsScenarioChecks(engine::App& app) {
    // Shared by both expectation lambdas, which outlive this function and keep it alive;
    // noanalytics therefore starts from the last match made by analytics.
    auto cursor = std::make_shared<Cursor>();
    engine::ScenarioHooks& hooks = app.Extension<engine::ScenarioHooks>();
    hooks.steps["analytics"] = [&app](const Args& args) { return AnalyticsStep(app, args); };
    hooks.expectations["analytics"] = [&app, cursor](const Args& args) {
        return ExpectEvent(app, *cursor, args);
    };
    hooks.expectations["noanalytics"] = [&app, cursor](const Args& args) {
        return ExpectNoEvent(app, *cursor, args);
    };
}

}  // namespace Tessaroo
