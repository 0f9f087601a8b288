/*
 * Compares node rectangles from the renderer with the window's size, answering nothing on a pass
 * and a sentence on a failure. InsideWindow rules out hidden and undrawn nodes, then lets
 * CheckTree recurse; CoversWindow looks at one rectangle. Rectangles count y from the bottom, and
 * Describe turns that round for its message.
 */
#include "engine/scenario/OnScreenCheck.h"

#include <sstream>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/render/Renderer.h"

namespace engine::OnScreenCheck {

namespace {

// Rounding of the camera's mapping, not a layout fault.
constexpr float TOLERANCE = 0.5f;

// Prints the top edge measured down from the window's top: with height 720, y 100 and h 50 it
// shows 570.
std::string Describe(const Node& node, const Rect& r, const App& app) {
    std::ostringstream out;
    out << node.Path() << " spans [" << r.x << ", " << (app.ScreenHeight() - (r.y + r.h)) << ", "
        << r.w << ", " << r.h << "] in a window of " << app.ScreenWidth() << "x"
        << app.ScreenHeight();
    return out.str();
}

bool Inside(const Rect& r, const App& app) {
    return r.x >= -TOLERANCE && r.y >= -TOLERANCE && r.x + r.w <= app.ScreenWidth() + TOLERANCE &&
           r.y + r.h <= app.ScreenHeight() + TOLERANCE;
}

std::optional<std::string> CheckTree(App& app, const Node& node, bool checkSelf) {
    // An inactive node ends the walk of its whole branch.
    if (!node.ActiveSelf()) return std::nullopt;
    if (checkSelf || node.GetComponent<Button>()) {
        if (const auto r = app.GetRenderer().ScreenRectOf(node); r && !Inside(*r, app)) {
            return Describe(node, *r, app);
        }
    }
    // Children pass false, so below the starting node only buttons are measured.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        if (auto problem = CheckTree(app, *node.Child(i), false)) return problem;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> InsideWindow(App& app, const Node& node) {
    if (!node.ActiveInHierarchy()) return node.Path() + " is not shown";
    // CheckTree skips nodes without a rectangle, so a missing camera must be reported here or it
    // would pass.
    if (!app.GetRenderer().CameraFor(node)) return std::string("no camera draws the node");
    return CheckTree(app, node, node.size.x > 0 && node.size.y > 0);
}

std::optional<std::string> CoversWindow(App& app, const Node& node) {
    if (!node.ActiveInHierarchy()) return node.Path() + " is not shown";
    const auto r = app.GetRenderer().ScreenRectOf(node);
    if (!r) return std::string("no camera draws the node");
    if (r->x <= TOLERANCE && r->y <= TOLERANCE && r->x + r->w >= app.ScreenWidth() - TOLERANCE &&
        r->y + r->h >= app.ScreenHeight() - TOLERANCE) {
        return std::nullopt;
    }
    return Describe(node, *r, app) + ", short of the window";
}

}  // namespace engine::OnScreenCheck
