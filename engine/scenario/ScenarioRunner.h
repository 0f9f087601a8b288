#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scenario/ScenarioScript.h"
#include "engine/trace/Trace.h"

namespace engine {

class App;
class Backend;
class Node;

// Plays a scenario script against a running app: input at screen points or
// on nodes named by path, virtual time in whole frames, and expectations on
// what a player would see and what was stored.
class ScenarioRunner {
public:
    ScenarioRunner(App& app, Backend& backend, std::filesystem::path screenshotDir);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Runs every step; on the first failing one returns its message
    // ("<file>:<line>: <step>: <what was found>").
    std::optional<std::string> Run(const ScenarioScript& script);
    int FramesRun() const { return _frames; }

private:
    // Empty when the step passed, else what went wrong.
    std::optional<std::string> RunStep(const ScenarioStep& step);
    std::optional<std::string> PointerStep(const ScenarioStep& step);
    std::optional<std::string> ExpectStep(const ScenarioStep& step);
    // expect contrast PATH RATIO: the drawn text stands out from what is under it.
    std::optional<std::string> ExpectContrast(Node& node, const ScenarioStep& step);
    // expect sound|view|event: what the trace saw since the last match of that kind.
    std::optional<std::string> ExpectTraced(const ScenarioStep& step);
    // Either "X Y" pixels from the window's top-left or a node path.
    std::optional<Vec2> ResolveTarget(const ScenarioStep& step, std::size_t first,
                                      std::string& error) const;
    void RunFrames(int count);
    int FramesFor(double seconds) const;

    App& _app;
    Backend& _backend;
    std::filesystem::path _screenshotDir;
    int _frames = 0;
    std::vector<TraceRecord> _traced;
    // Per trace kind, where the next expectation starts looking: they match in order.
    std::map<std::string, std::size_t, std::less<>> _tracedFrom;
    int _traceListener = 0;
};

// The centre of a node's rectangle on screen, through the camera that draws
// it; nothing when no camera draws the node.
std::optional<Vec2> ScreenPointOfNode(App& app, const Node& node);

}  // namespace engine
