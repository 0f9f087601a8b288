/*
 * Plays script steps by turning their words into calls on the app, answering nothing for a pass
 * and a sentence for a failure. RunStep picks the action by the first word and hands pointer steps
 * and expectations to PointerStep and ExpectStep. Steps that need time ask RunFrames for whole
 * frames; steps such as set, now and knob run none, so the app's reaction waits for a later step.
 * Meanwhile a trace listener fills _traced, which ExpectTraced reads from a position kept per
 * kind. Points are y up in the engine and y down in scripts and messages.
 */
#include "engine/scenario/ScenarioRunner.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/backend/Backend.h"
#include "engine/core/App.h"
#include "engine/core/DecimalText.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/scenario/OnScreenCheck.h"
#include "engine/scenario/ScenarioHooks.h"
#include "engine/scenario/ScenarioKnobs.h"
#include "engine/scenario/TextContrast.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

namespace {

// Takes a word only when all of it is an integer that fits: "12" gives 12, while "12a", "+5", an
// empty word and an overflowing number give nothing. The set and key steps rely on this to tell
// numbers from texts.
std::optional<int> ParseInt(const std::string& word) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// The node's rectangle on screen in window pixels from the top-left.
std::optional<Rect> ScreenRectOfNode(App& app, const Node& node) {
    const Camera* camera = app.GetRenderer().CameraFor(node);
    if (!camera) return std::nullopt;
    const Mat4 world = node.LocalToWorld();
    // The bounds start inverted and far out, so the first corner replaces all four.
    float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
    for (const float fx : {0.0f, 1.0f}) {
        for (const float fy : {0.0f, 1.0f}) {
            // Local corners are measured from the pivot: a width of 100 with pivot 0.5 runs from
            // -50 to 50. All four are projected because a rotated node's extremes may lie at any
            // of them.
            const Vec3 corner{(fx - node.pivot.x) * node.size.x, (fy - node.pivot.y) * node.size.y,
                              0};
            const Vec2 p = camera->WorldToScreenPoint(world.TransformPoint(corner));
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
    }
    // The top edge becomes the distance from the window's top: height 720 and high 700 give y 20.
    return Rect{left, static_cast<float>(app.ScreenHeight()) - high, right - left, high - low};
}

}  // namespace

std::optional<Vec2> ScreenPointOfNode(App& app, const Node& node) {
    const Camera* camera = app.GetRenderer().CameraFor(node);
    if (!camera) return std::nullopt;
    // The pivot is the local origin, so the centre is offset from it: width 100 gives x 50 for
    // pivot 0 and x 0 for pivot 0.5.
    const Vec3 centre{(0.5f - node.pivot.x) * node.size.x, (0.5f - node.pivot.y) * node.size.y, 0};
    return camera->WorldToScreenPoint(node.LocalToWorld().TransformPoint(centre));
}

ScenarioRunner::ScenarioRunner(App& app, Backend& backend, std::filesystem::path screenshotDir)
    : _app(app), _backend(backend), _screenshotDir(std::move(screenshotDir)) {
    // The callback captures this, so the runner must stay at one address and the destructor must
    // remove the listener. Records made before this point are not seen.
    _traceListener = _app.Extension<Trace>().Listen(
        [this](const TraceRecord& record) { _traced.push_back(record); });
}

// Uses _app, so the app has to outlive the runner.
ScenarioRunner::~ScenarioRunner() {
    _app.Extension<Trace>().StopListening(_traceListener);
}

// Steps after a failing one do not run. Trace records and match positions are not reset here, so a
// second script on the same runner carries on from where the first stopped.
std::optional<std::string> ScenarioRunner::Run(const ScenarioScript& script) {
    for (const ScenarioStep& step : script.steps) {
        if (auto failure = RunStep(step)) {
            return script.name + ":" + std::to_string(step.line) + ": " + step.source + ": " +
                   *failure;
        }
    }
    return std::nullopt;
}

// Pump comes before each frame and can end the loop early; that is not an error, and the calling
// step goes on with fewer frames. _frames counts the frames that did run.
void ScenarioRunner::RunFrames(int count) {
    for (int i = 0; i < count && _backend.Pump(_app); ++i) {
        _app.Frame(_backend.NextStep(_app));
        _backend.Present(_app);
        ++_frames;
    }
}

// Rounds up so that a wait is not cut short: 0.05 seconds at a step of 0.02 is 2.5, hence 3
// frames. The small subtraction stops division noise from adding one: 5.0000001 gives 5, not 6.
// The step is sampled once, before the frames run.
int ScenarioRunner::FramesFor(double seconds) const {
    const double step = _backend.NextStep(_app);
    return std::max(0, static_cast<int>(std::ceil(seconds / step - 1e-6)));
}

// Needs at least one word, since the first is read unchecked.
std::optional<std::string> ScenarioRunner::RunStep(const ScenarioStep& step) {
    const auto& w = step.words;
    const std::string& kind = w[0];
    // Counts the words after the kind: "wait 1 2" fails needs(1) with "expected 1 argument(s),
    // found 2".
    auto needs = [&](std::size_t n) -> std::optional<std::string> {
        if (w.size() == n + 1) return std::nullopt;
        return "expected " + std::to_string(n) + " argument(s), found " +
               std::to_string(w.size() - 1);
    };
    if (kind == "wait") {
        if (auto e = needs(1)) return e;
        auto seconds = ParseDecimal(w[1]);
        if (!seconds || *seconds < 0) return "expected a number of seconds";
        RunFrames(FramesFor(*seconds));
        return std::nullopt;
    }
    if (kind == "frames") {
        if (auto e = needs(1)) return e;
        auto count = ParseInt(w[1]);
        if (!count || *count < 0) return "expected a number of frames";
        RunFrames(*count);
        return std::nullopt;
    }
    if (kind == "down" || kind == "drag" || kind == "up" || kind == "click" || kind == "tap") {
        return PointerStep(step);
    }
    if (kind == "back") {
        _app.Input().BackKey();
        RunFrames(1);
        return std::nullopt;
    }
    if (kind == "focus") {
        if (auto e = needs(1)) return e;
        if (w[1] != "lost" && w[1] != "gained") return "expected 'lost' or 'gained'";
        _app.Input().Focus(w[1] == "gained");
        RunFrames(1);
        return std::nullopt;
    }
    if (kind == "load") {
        if (auto e = needs(1)) return e;
        _app.Scenes().LoadScene(w[1]);
        RunFrames(1);
        return std::nullopt;
    }
    if (kind == "set") {
        if (auto e = needs(2)) return e;
        // A value that reads wholly as an integer is stored as one, so "007" becomes 7; anything
        // else, "1.5" included, is stored as text. The key expectation makes the same split.
        if (auto number = ParseInt(w[2])) {
            _app.Store().SetInt(w[1], *number);
        } else {
            _app.Store().SetString(w[1], w[2]);
        }
        return std::nullopt;
    }
    if (kind == "now") {
        if (auto e = needs(1)) return e;
        const auto now = DateTime::Parse(w[1]);
        if (!now) return "expected a date-time YYYY-MM-DDTHH:MM";
        _app.GetClock().SetNow(*now);
        return std::nullopt;
    }
    if (kind == "knob") {
        if (auto e = needs(2)) return e;
        return _app.Extension<ScenarioKnobs>().Set(w[1], w[2]);
    }
    if (kind == "expect") return ExpectStep(step);
    if (kind == "screenshot") {
        if (auto e = needs(1)) return e;
        // Headless runs draw nothing, so there the step does nothing.
        if (!_backend.Draws()) return std::nullopt;
        const auto file = _screenshotDir / w[1];
        if (_backend.SaveScreenshot(_app, file)) return std::nullopt;
        return "could not write " + file.string();
    }
    // Looked up last, so a game step cannot replace a built-in one of the same name.
    if (auto* hook = ScenarioHooks::Find(_app.Extension<ScenarioHooks>().steps, kind)) {
        return (*hook)({w.begin() + 1, w.end()});
    }
    return "unknown step '" + kind + "'";
}

// Tries a target named by the game first, then two words as pixels, then one word as a node path,
// so a target's name hides a root node of the same name. The point returned is y up; error is
// filled whenever nothing is returned.
std::optional<Vec2> ScenarioRunner::ResolveTarget(const ScenarioStep& step, std::size_t first,
                                                  std::string& error) const {
    const auto& w = step.words;
    if (w.size() > first) {
        if (const auto* target =
                ScenarioHooks::Find(_app.Extension<ScenarioHooks>().targets, w[first])) {
            Vec2 point;
            const std::vector<std::string> args(w.begin() + static_cast<long>(first) + 1, w.end());
            if (auto wrong = (*target)(args, point)) {
                error = *wrong;
                return std::nullopt;
            }
            return point;
        }
    }
    // The script's Y is flipped on the way out: Y 20 in a window 720 high becomes 700.
    if (w.size() == first + 2) {
        auto x = ParseDecimal(w[first]);
        auto y = ParseDecimal(w[first + 1]);
        if (!x || !y) {
            error = "expected 'X Y' pixels or a node path";
            return std::nullopt;
        }
        // Scripts count pixels from the top-left, like --print-layout; the engine from the bottom.
        return Vec2{static_cast<float>(*x), static_cast<float>(_app.ScreenHeight() - *y)};
    }
    if (w.size() != first + 1) {
        error = "expected 'X Y' pixels or a node path";
        return std::nullopt;
    }
    Node* node = _app.FindNode(w[first]);
    if (!node) {
        error = "no node at path " + Quote(w[first]);
        return std::nullopt;
    }
    if (!node->ActiveInHierarchy()) {
        error = "node " + Quote(w[first]) + " is not active";
        return std::nullopt;
    }
    auto point = ScreenPointOfNode(_app, *node);
    if (!point) error = "no camera draws node " + Quote(w[first]);
    return point;
}

// Finds one point, checks it against the window and then sends it as pointer 0. A tap names a
// button's operation, while the other kinds go through ResolveTarget.
std::optional<std::string> ScenarioRunner::PointerStep(const ScenarioStep& step) {
    const auto& w = step.words;
    const std::string& kind = w[0];
    std::string error;
    std::optional<Vec2> point;
    if (kind == "tap") {
        if (w.size() != 2) return std::string("expected the name of a button's operation");
        Button* button = Button::FindActiveByOperation(_app, w[1]);
        if (!button) return "no active button calls " + w[1];
        point = button->ScreenCenter();
        // A player's tap lands on whatever is on top: say so when that is not the button.
        Node* hit = _app.Input().HitTest(*point);
        // A hit on a descendant counts as the button itself, so a label drawn over it does not
        // make it covered.
        if (!hit || (hit != button->GetNode() && !button->GetNode()->IsAncestorOf(hit))) {
            return "the button " + Quote(button->GetNode()->Path()) + " is covered by " +
                   (hit ? Quote(hit->Path()) : std::string("nothing hit-testable"));
        }
    } else {
        point = ResolveTarget(step, 1, error);
        if (!point) return error;
    }
    // A mouse stays inside the window, and a finger on the glass.
    if (point->x < 0 || point->y < 0 || point->x > _app.ScreenWidth() ||
        point->y > _app.ScreenHeight()) {
        std::ostringstream found;
        found << "the pointer would leave the window, at (" << point->x << ", "
              << _app.ScreenHeight() - point->y << ")";
        return found.str();
    }
    if (kind == "down") {
        _app.Input().PointerDown(0, *point);
    } else if (kind == "drag") {
        _app.Input().PointerMove(0, *point);
    } else if (kind == "up") {
        _app.Input().PointerUp(0, *point);
    } else {
        // Press and release fall in separate frames, so the app runs one frame with the pointer
        // down. With the frame below, a click or tap takes two frames; down, drag and up take one.
        _app.Input().PointerDown(0, *point);
        RunFrames(1);
        _app.Input().PointerUp(0, *point);
    }
    RunFrames(1);
    return std::nullopt;
}

// Reads the text's pixels twice, with the glyphs and with them made transparent, and lets
// TextContrast compare the two. A bad ratio or a node without text fails even in headless runs,
// because those checks come before the drawing test.
std::optional<std::string> ScenarioRunner::ExpectContrast(Node& node, const ScenarioStep& step) {
    const auto& w = step.words;
    const auto least = w.size() == 4 ? ParseDecimal(w[3]) : std::nullopt;
    if (!least) return std::string("expected 'expect contrast PATH RATIO'");
    const Text* text = node.GetComponent<Text>();
    if (!text) return "no text at " + Quote(w[2]);
    // Headless runs draw nothing to measure.
    if (!_backend.Draws()) return std::nullopt;
    const auto rect = ScreenRectOfNode(_app, node);
    if (!rect) return std::string("no camera draws the text");
    // Whole pixels inside the window; what lies outside is not seen anyway.
    const int left = std::max(0, static_cast<int>(std::floor(rect->x)));
    const int top = std::max(0, static_cast<int>(std::floor(rect->y)));
    const int width =
        std::min(_app.ScreenWidth(), static_cast<int>(std::ceil(rect->x + rect->w))) - left;
    const int height =
        std::min(_app.ScreenHeight(), static_cast<int>(std::ceil(rect->y + rect->h))) - top;
    if (width <= 0 || height <= 0) return std::string("the text lies outside the window");
    // Must be read before the colour changes below, or both pictures would lack the text.
    const std::vector<std::uint8_t> withText = _backend.ReadPixels(_app, left, top, width, height);
    // The same moment drawn without the text: what the glyphs are seen against. A frame of
    // no time passes, so nothing else moves.
    // (The words stay: a counter may write them every frame; it leaves the colour alone.)
    Text* shown = node.GetComponent<Text>();
    const Color colour = shown->color;
    shown->color.a = 0;
    // Calls Frame directly, so this redraw and the one after the restore are not in FramesRun.
    _app.Frame(0);
    _backend.Present(_app);
    const std::vector<std::uint8_t> without = _backend.ReadPixels(_app, left, top, width, height);
    // Has to come before Measure, which reads text->color from the same component and would
    // otherwise get alpha 0. The redraw that follows puts the text back on screen for later steps.
    shown->color = colour;
    _app.Frame(0);
    _backend.Present(_app);
    const TextContrast measured = TextContrast::Measure(text->color, withText, without);
    // Tested before the ratio, which means nothing when no pixel belongs to the text.
    if (measured.textPixels == 0) {
        return std::string("the text does not show against what lies under it");
    }
    if (measured.ratio >= *least) return std::nullopt;
    std::ostringstream found;
    found.precision(3);
    found << "contrast " << measured.ratio << ":1 against a background of luminance "
          << measured.background;
    return found.str();
}

// Tries trace words, scene and stored keys first, then the game's expectations, and only then
// looks up a node. A game expectation can therefore take arguments that are no node path, and it
// wins over a node check of the same name.
std::optional<std::string> ScenarioRunner::ExpectStep(const ScenarioStep& step) {
    const auto& w = step.words;
    if (w.size() < 3) return std::string("expected 'expect WHAT ...'");
    const std::string& what = w[1];
    for (const char* traced : {"sound", "view", "event"}) {
        if (what == traced || what == std::string("no") + traced) return ExpectTraced(step);
    }
    if (what == "scene") {
        const std::string& actual = _app.Scenes().ActiveSceneName();
        if (actual == w[2]) return std::nullopt;
        return "the scene is " + Quote(actual);
    }
    if (what == "key") {
        if (w.size() != 4) return std::string("expected 'expect key KEY VALUE'");
        KeyValueStore& store = _app.Store();
        if (!store.HasKey(w[2])) return "no stored key " + w[2];
        if (auto number = ParseInt(w[3])) {
            // The fallback is picked to differ from the expected number: expecting 0 falls back to
            // 1, expecting 5 falls back to 0. A fallback returned for a stored text therefore
            // cannot pass as a match.
            const int actual = store.GetInt(w[2], *number == 0 ? 1 : 0);
            if (actual == *number) return std::nullopt;
            return "stored " + std::to_string(actual) +
                   " (or a text: " + Quote(store.GetString(w[2])) + ")";
        }
        const std::string actual = store.GetString(w[2]);
        if (actual == w[3]) return std::nullopt;
        return "stored " + Quote(actual);
    }
    if (what == "nokey") {
        if (!_app.Store().HasKey(w[2])) return std::nullopt;
        return "the key " + w[2] + " is stored";
    }
    if (auto* hook = ScenarioHooks::Find(_app.Extension<ScenarioHooks>().expectations, what)) {
        return (*hook)({w.begin() + 2, w.end()});
    }
    Node* node = _app.FindNode(w[2]);
    if (!node) return "no node at path " + Quote(w[2]);
    if (what == "contrast") return ExpectContrast(*node, step);
    if (what == "onscreen") return OnScreenCheck::InsideWindow(_app, *node);
    if (what == "covers") return OnScreenCheck::CoversWindow(_app, *node);
    if (what == "active") {
        if (w.size() != 4 || (w[3] != "true" && w[3] != "false")) {
            return std::string("expected 'expect active PATH true|false'");
        }
        const bool actual = node->ActiveInHierarchy();
        if (actual == (w[3] == "true")) return std::nullopt;
        return std::string("the node is ") + (actual ? "active" : "inactive");
    }
    if (what == "text") {
        if (w.size() != 4) return std::string("expected 'expect text PATH \"TEXT\"'");
        const Text* text = node->GetComponent<Text>();
        if (!text) return std::string("the node has no text");
        if (text->text == w[3]) return std::nullopt;
        return "the text is " + Quote(text->text);
    }
    if (what == "position") {
        if (w.size() != 5 && w.size() != 6) {
            return std::string("expected 'expect position PATH X Y [TOLERANCE]'");
        }
        auto x = ParseDecimal(w[3]);
        auto y = ParseDecimal(w[4]);
        // Compares the position relative to the parent, not the screen; without a sixth word each
        // axis may differ by 0.01, so 10.005 passes for 10.
        auto tolerance = w.size() == 6 ? ParseDecimal(w[5]) : std::optional<double>(0.01);
        if (!x || !y || !tolerance) return std::string("expected numbers");
        const Vec3 p = node->localPosition;
        if (std::fabs(p.x - *x) <= *tolerance && std::fabs(p.y - *y) <= *tolerance) {
            return std::nullopt;
        }
        std::ostringstream found;
        found << "the local position is (" << p.x << ", " << p.y << ")";
        return found.str();
    }
    return "unknown expectation '" + what + "'";
}

// A match moves its kind's start past the matched record, so one record cannot satisfy two
// expectations. With A, B, A traced, expecting B and then A uses the third record, and a further A
// fails.
std::optional<std::string> ScenarioRunner::ExpectTraced(const ScenarioStep& step) {
    const auto& w = step.words;
    const bool absent = w[1].starts_with("no");
    const std::string what = absent ? w[1].substr(2) : w[1];
    // Scripts say "event" where the trace records carry "analytics"; the start positions are kept
    // under the trace's word.
    const std::string kind = what == "event" ? "analytics" : what;
    // Stays empty for a sound, which then matches only a record with an empty state.
    std::string state;
    if (what == "sound") {
        if (w.size() != 3) return "expected 'expect " + w[1] + " NAME'";
    } else if (what == "view") {
        if (w.size() != 4 || (w[3] != "open" && w[3] != "closed")) {
            return "expected 'expect " + w[1] + " NAME open|closed'";
        }
        state = w[3];
    } else {
        if (w.size() != 3 && w.size() != 4) {
            return "expected 'expect " + w[1] + " NAME [sent|held|dropped]'";
        }
        state = w.size() == 4 ? w[3] : "sent";
        if (state != "sent" && state != "held" && state != "dropped") {
            return std::string("expected 'sent', 'held' or 'dropped'");
        }
    }
    // A kind not searched before gets 0 here, so its first search covers everything traced so far.
    const std::size_t from = _tracedFrom[kind];
    constexpr int SHOWN = 12;  // enough to see what happened instead, short enough to read
    std::string seen;
    int others = 0;
    for (std::size_t i = from; i < _traced.size(); ++i) {
        const TraceRecord& r = _traced[i];
        if (r.kind != kind) continue;
        if (r.name == w[2] && r.state == state) {
            // The negative form leaves the start position alone, whether it passes or fails, so a
            // later positive expectation can still see the same records.
            if (absent) return "there was one at frame " + std::to_string(r.frame);
            _tracedFrom[kind] = i + 1;
            return std::nullopt;
        }
        // Only records of this kind that did not match are counted: the first 12 are listed, the
        // 13th adds ", ..." and later ones add nothing.
        if (others++ < SHOWN) {
            seen += (seen.empty() ? "" : ", ") + r.name + (r.state.empty() ? "" : " " + r.state);
        } else if (others == SHOWN + 1) {
            seen += ", ...";
        }
    }
    if (absent) return std::nullopt;
    return "not since the last match of its kind; there were " +
           (seen.empty() ? std::string("none") : seen);
}

}  // namespace engine
