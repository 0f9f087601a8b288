/*
 * Feeds pointer, key and focus input to an App's InputRouter and checks which nodes and behaviours
 * receive it. Input calls only queue events; app.Frame delivers them, so the tests queue, run a
 * frame and then compare the log. A press is resolved by a hit test over the cameras and the node
 * tree, and the handler found then keeps that pointer's events until release. The button tests
 * build on the same fixture, going from a tap or a wired field to the operation and listeners that
 * a Button calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "tests/support/JsonFields.h"
#include "tests/support/PixelCamera.h"

namespace {

using engine::App;
using engine::Behaviour;
using engine::Button;
using engine::Camera;
using engine::InputRouter;
using engine::Node;
using engine::PointerEvent;
using engine::Vec2;
using testing_support::AddPixelCamera;
using testing_support::AddRect;

constexpr double STEP = 1.0 / 60;

// Gives a missing node a printable name, so that "nothing hit" can be compared like any other
// result.
std::string NameOf(const Node* n) {
    return n ? n->Name() : "null";
}

// Logs every pointer event it gets as "tag.kind(x,y) press=Node".
class PointerLog : public Behaviour {
public:
    // Keeps a reference to the log, which therefore has to outlive this behaviour.
    PointerLog(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}
    bool WantsPointer() const override { return true; }
    std::function<void(const char*)> onEvent;

protected:
    void OnPointerDown(const PointerEvent& e) override { Log("down", e); }
    void OnDrag(const PointerEvent& e) override { Log("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Log("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Log("click", e); }

private:
    void Log(const char* kind, const PointerEvent& e) {
        // The casts drop any fraction, so the expected texts can hold whole pixels.
        _log.push_back(_tag + "." + kind + "(" + std::to_string(static_cast<int>(e.position.x)) +
                       "," + std::to_string(static_cast<int>(e.position.y)) +
                       ") press=" + NameOf(e.pressNode));
        // Runs after the entry is stored, so a callback that destroys the node still leaves this
        // event in the log.
        if (onEvent) onEvent(kind);
    }
    std::vector<std::string>& _log;
    std::string _tag;
};

struct InputTest : ::testing::Test {
    // Declared before app so that it is destroyed after it: the PointerLog behaviours owned by the
    // app's nodes refer to this vector. The input and camera members below need app to be built
    // first.
    std::vector<std::string> log;
    App app{engine::AppConfig{}};
    InputRouter& input = app.Input();
    Camera* camera = AddPixelCamera(app, "Cam");

    // A rectangle from AddRect is not hit until raycastTarget is set. The centre is relative to
    // the parent.
    Node* Target(Node& parent, const std::string& name, Vec2 centre, Vec2 size) {
        Node* n = AddRect(parent, name, centre, size);
        n->raycastTarget = true;
        return n;
    }
    // Tags entries with the name of the node that holds the handler, so "Row.down press=Cell"
    // tells the receiver from the node that was hit.
    PointerLog* Handler(Node* n) { return n->AddComponent<PointerLog>(log, n->Name()); }
    // Needs no frame: the hit test reads the tree as it stands, so changes to activity, order or
    // masks show at once.
    std::string Hit(Vec2 p) { return NameOf(input.HitTest(p)); }
    // Empties the log as it returns it, so a second Take in a test holds just the events since the
    // first.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(InputTest, HitsTheTopmostOfOverlappingNodes) {
    // A covers x 50 to 150 and B covers 100 to 200, so 125 lies in both. AChild is centred at 100
    // - 40 = 60.
    Node* a = Target(app.SceneRoot(), "A", {100, 100}, {100, 100});
    Target(app.SceneRoot(), "B", {150, 100}, {100, 100});
    Target(*a, "AChild", {-40, 0}, {20, 20});  // inside A, left of B
    Node* kept = Target(app.SceneRoot(), "Kept", {300, 300}, {50, 50});
    Target(app.SceneRoot(), "SceneOverKept", {300, 300}, {50, 50});
    app.DontDestroyOnLoad(kept);
    EXPECT_EQ(Hit({60, 100}), "AChild") << "a child draws over its parent";
    EXPECT_EQ(Hit({75, 100}), "A");
    EXPECT_EQ(Hit({125, 100}), "B") << "the later sibling draws on top";
    EXPECT_EQ(Hit({199, 100}), "B");
    EXPECT_EQ(Hit({201, 100}), "null");
    EXPECT_EQ(Hit({300, 300}), "Kept") << "persistent objects draw after the scene";
    // Moving A behind B in sibling order turns the result at 125 around without moving either
    // rectangle.
    a->SetAsLastSibling();
    EXPECT_EQ(Hit({125, 100}), "A");
}

TEST_F(InputTest, HigherCameraWinsAndEachSeesOnlyItsLayersAndViewport) {
    // The camera with 10 is asked before the fixture's camera. With the masks below it sees layer
    // 5 alone, the other sees layer 0 alone, and layer 7 is seen by neither.
    Camera* ui = AddPixelCamera(app, "Ui", 10);
    ui->cullingMask = 1u << 5;
    camera->cullingMask = 1u << 0;
    Target(app.SceneRoot(), "Popup", {100, 100}, {100, 100})->layer = 5;
    Target(app.SceneRoot(), "Board", {100, 100}, {300, 300});
    Target(app.SceneRoot(), "Unseen", {600, 600}, {50, 50})->layer = 7;
    EXPECT_EQ(Hit({100, 100}), "Popup") << "drawn earlier in the tree, but by a higher camera";
    EXPECT_EQ(Hit({200, 200}), "Board");
    EXPECT_EQ(Hit({600, 600}), "null");
    // A camera only catches points inside its own viewport.
    ui->viewport = {0.5f, 0, 0.5f, 1};
    // The ui camera now starts at half the 720 pixel width, x 360, so the point at 100 falls
    // through to the lower camera. That one does not draw Popup's layer and finds Board.
    EXPECT_EQ(Hit({100, 100}), "Board");
}

TEST_F(InputTest, RectangleFollowsRotationScaleAndPivot) {
    // After a quarter turn the 100 by 20 bar covers x 190 to 210 and y 150 to 250, so the two
    // points swap results compared with the unturned bar.
    Node* turned = Target(app.SceneRoot(), "Turned", {200, 200}, {100, 20});
    turned->localEulerAngles = {0, 0, 90};
    EXPECT_EQ(Hit({200, 240}), "Turned");
    EXPECT_EQ(Hit({240, 200}), "null");

    Node* scaled = Target(app.SceneRoot(), "Scaled", {500, 500}, {20, 20});
    // 20 by 20 becomes 80 by 10: x 460 to 540 and y 495 to 505. Without the scale the node would
    // cover 490 to 510 both ways and both checks would turn out the other way.
    scaled->localScale = {4, 0.5f, 1};
    EXPECT_EQ(Hit({535, 500}), "Scaled");
    EXPECT_EQ(Hit({500, 507}), "null");

    Node* corner = Target(app.SceneRoot(), "Corner", {100, 600}, {40, 40});
    // With the pivot at the corner the position is the low end of the rectangle, which covers x
    // 100 to 140 and y 600 to 640 instead of being centred on (100, 600).
    corner->pivot = {0, 0};
    EXPECT_EQ(Hit({130, 630}), "Corner");
    EXPECT_EQ(Hit({90, 590}), "null");

    Node* flat = Target(app.SceneRoot(), "Flat", {600, 1000}, {40, 40});
    // A zero scale has no inverse, so the point cannot be mapped back into the node's own space
    // and has to count as a miss.
    flat->localScale = {0, 1, 1};
    EXPECT_EQ(Hit({600, 1000}), "null") << "a flattened node covers nothing";
}

TEST_F(InputTest, OnlyActiveLiveRaycastTargetsAreHit) {
    // Each later node at this spot would cover Under if it counted, and each is ruled out for a
    // different reason: no raycastTarget, inactive, inactive parent, or destroyed.
    Target(app.SceneRoot(), "Under", {100, 100}, {100, 100});
    Node* plain = AddRect(app.SceneRoot(), "Plain", {100, 100}, {100, 100});
    Node* off = Target(app.SceneRoot(), "Off", {100, 100}, {100, 100});
    off->SetActive(false);
    Node* hiddenParent = app.SceneRoot().AddChild("HiddenParent");
    Target(*hiddenParent, "UnderHidden", {100, 100}, {100, 100});
    hiddenParent->SetActive(false);
    Node* doomed = Target(app.SceneRoot(), "Doomed", {100, 100}, {100, 100});
    Node* invisible = Target(app.SceneRoot(), "Invisible", {300, 300}, {100, 100});
    invisible->alpha = 0;
    // No frame runs before the hit test, so a node must stop being hit as soon as it is marked,
    // not when it is removed.
    doomed->Destroy();
    EXPECT_EQ(Hit({100, 100}), "Under");
    EXPECT_EQ(Hit({300, 300}), "Invisible") << "transparency still covers: a modal mask";
    // Plain comes after Under in the tree, so the flag alone is enough to put it on top.
    plain->raycastTarget = true;
    EXPECT_EQ(Hit({100, 100}), "Plain");
    camera->SetEnabled(false);
    EXPECT_EQ(Hit({100, 100}), "null");
}

// The handler found at the press receives the drags and the release wherever the pointer goes. A
// click follows the up event only when the release is over the pressed node again.
TEST_F(InputTest, PressDragAndReleaseGoToThePressedHandler) {
    Handler(Target(app.SceneRoot(), "A", {100, 100}, {100, 100}));
    Handler(Target(app.SceneRoot(), "B", {400, 100}, {100, 100}));
    input.PointerDown(0, {100, 100});
    EXPECT_TRUE(log.empty()) << "events wait for the next frame";
    app.Frame(STEP);
    EXPECT_TRUE(input.IsPointerDown());
    // Both moves fall in one frame and arrive as two drags, not merged into the last one.
    input.PointerMove(0, {300, 100});
    input.PointerMove(0, {400, 100});
    app.Frame(STEP);
    input.PointerUp(0, {400, 110});
    app.Frame(STEP);
    EXPECT_FALSE(input.IsPointerDown());
    EXPECT_EQ(input.PointerPosition(), (Vec2{400, 110}));
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"A.down(100,100) press=A", "A.drag(300,100) press=A",
                                        "A.drag(400,100) press=A", "A.up(400,110) press=A"}))
        << "released over another node: no click";

    // The whole gesture fits in one frame and is still delivered step by step. It passes over B at
    // x 400, but the release at (110, 90) is back on A, so the click comes.
    input.PointerDown(0, {100, 100});
    input.PointerMove(0, {400, 100});
    input.PointerMove(0, {110, 90});
    input.PointerUp(0, {110, 90});
    app.Frame(STEP);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"A.down(100,100) press=A", "A.drag(400,100) press=A",
                                        "A.drag(110,90) press=A", "A.up(110,90) press=A",
                                        "A.click(110,90) press=A"}));
}

TEST_F(InputTest, EventCarriesDeltaAndPressPosition) {
    PointerEvent last;
    Node* a = Target(app.SceneRoot(), "A", {100, 100}, {100, 100});
    struct Capture : Behaviour {
        PointerEvent* out;
        explicit Capture(PointerEvent* o) : out(o) {}
        bool WantsPointer() const override { return true; }
        // Overwrites its target, so after both drags the test sees the second one.
        void OnDrag(const PointerEvent& e) override { *out = e; }
    };
    a->AddComponent<Capture>(&last);
    input.PointerDown(3, {90, 95});
    input.PointerMove(3, {120, 80});
    input.PointerMove(3, {125, 70});
    app.Frame(STEP);
    EXPECT_EQ(last.pointerId, 3);
    EXPECT_EQ(last.position, (Vec2{125, 70}));
    // Measured from the previous move, (120, 80), and not from the press at (90, 95), which would
    // give (35, -25).
    EXPECT_EQ(last.delta, (Vec2{5, -10}));
    EXPECT_EQ(last.pressPosition, (Vec2{90, 95}));
    EXPECT_EQ(last.pressNode, a);
}

// The hit test picks the node, then the search for a handler goes up through its parents.
// pressNode stays the node that was hit, not the one that handles it.
TEST_F(InputTest, NearestAncestorWithALiveHandlerGetsThePress) {
    Node* panel = Target(app.SceneRoot(), "Panel", {300, 300}, {400, 400});
    Handler(panel);
    // Row is no raycast target itself; it gets the press through its child Cell, centred at 300 +
    // 50 = 350.
    Node* row = AddRect(*panel, "Row", {0, 0}, {300, 100});
    PointerLog* rowHandler = Handler(row);
    Target(*row, "Cell", {50, 0}, {40, 40});
    input.PointerDown(0, {350, 300});
    input.PointerUp(0, {350, 300});
    app.Frame(STEP);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Row.down(350,300) press=Cell",
                                                "Row.up(350,300) press=Cell",
                                                "Row.click(350,300) press=Cell"}));
    // A disabled handler is passed over and the search goes on to Panel, while Cell remains the
    // node that was hit.
    rowHandler->SetEnabled(false);
    input.PointerDown(0, {350, 300});
    app.Frame(STEP);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Panel.down(350,300) press=Cell"}));
}

TEST_F(InputTest, ARaycastTargetWithoutHandlerSwallowsThePress) {
    Handler(Target(app.SceneRoot(), "Piece", {100, 100}, {100, 100}));
    // Covers the whole 720 by 1280 screen and comes after Piece. Neither it nor a parent has a
    // handler, and the press is dropped rather than offered to the node underneath.
    Node* mask = Target(app.SceneRoot(), "Mask", {360, 640}, {720, 1280});
    input.PointerDown(0, {100, 100});
    input.PointerUp(0, {100, 100});
    app.Frame(STEP);
    EXPECT_TRUE(Take().empty());
    mask->SetActive(false);
    input.PointerDown(0, {100, 100});
    app.Frame(STEP);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Piece.down(100,100) press=Piece"}));
}

TEST_F(InputTest, AHandlerDestroyedMidDragIsNeverCalledAgain) {
    Node* a = Target(app.SceneRoot(), "A", {100, 100}, {100, 100});
    Handler(a)->onEvent = [&](const char* kind) {
        // Destroys the node from inside its own callback, while the second move of this frame is
        // still queued.
        if (std::string(kind) == "drag") a->Destroy();
    };
    input.PointerDown(0, {100, 100});
    input.PointerMove(0, {110, 100});
    input.PointerMove(0, {120, 100});  // same frame: the node is already on its way out
    app.Frame(STEP);
    EXPECT_EQ(app.FindNode("A"), nullptr);
    input.PointerMove(0, {130, 100});
    input.PointerUp(0, {130, 100});
    app.Frame(STEP);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"A.down(100,100) press=A", "A.drag(110,100) press=A"}));
    // The release clears the pointer's state although there is no handler left to tell.
    EXPECT_FALSE(input.IsPointerDown());
}

// The handler and the pressed node are tracked separately. Losing Cell does not end Panel's drag,
// but events from then on must carry null instead of a pointer to a freed node.
TEST_F(InputTest, PressNodeIsForgottenWhenDestroyed) {
    Node* panel = Target(app.SceneRoot(), "Panel", {300, 300}, {400, 400});
    Handler(panel);
    Node* cell = Target(*panel, "Cell", {0, 0}, {40, 40});
    input.PointerDown(0, {300, 300});
    app.Frame(STEP);
    cell->Destroy();
    // Lets the removal of the destroyed cell happen before the next move.
    app.Frame(STEP);
    input.PointerMove(0, {310, 300});
    app.Frame(STEP);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Panel.down(300,300) press=Cell",
                                                "Panel.drag(310,300) press=null"}));
}

// The two pointers' events are interleaved on purpose. Each pointer keeps its own press, and
// events come out in the order they were queued, so A's release lands between B's drag and B's
// release.
TEST_F(InputTest, PointersAreTrackedApart) {
    Handler(Target(app.SceneRoot(), "A", {100, 100}, {100, 100}));
    Handler(Target(app.SceneRoot(), "B", {400, 100}, {100, 100}));
    input.PointerDown(0, {100, 100});
    input.PointerDown(1, {400, 100});
    input.PointerMove(1, {410, 100});
    input.PointerUp(0, {100, 100});
    input.PointerUp(1, {410, 100});
    app.Frame(STEP);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"A.down(100,100) press=A", "B.down(400,100) press=B",
                                        "B.drag(410,100) press=B", "A.up(100,100) press=A",
                                        "A.click(100,100) press=A", "B.up(410,100) press=B",
                                        "B.click(410,100) press=B"}));
}

// The first press is closed with an up event at its own last position, (100, 100), and not at the
// new one, before the second press starts.
TEST_F(InputTest, ASecondPressWithoutReleaseEndsTheFirstWithoutAClick) {
    Handler(Target(app.SceneRoot(), "A", {100, 100}, {100, 100}));
    input.PointerDown(0, {100, 100});
    input.PointerDown(0, {105, 100});
    app.Frame(STEP);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.down(100,100) press=A", "A.up(100,100) press=A",
                                                "A.down(105,100) press=A"}));
}

TEST_F(InputTest, BackKeyLastsOneFrameAndFocusReachesBehaviours) {
    struct Watcher : Behaviour {
        std::vector<bool> back;
        std::vector<bool> focus;
        // Adds one entry per frame, so the position in the list tells in which frame the key was
        // seen.
        void Update(float) override { back.push_back(GetApp().Input().BackPressed()); }
        void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
    };
    auto* w = app.SceneRoot().AddChild("W")->AddComponent<Watcher>();
    app.Frame(STEP);
    input.BackKey();
    app.Frame(STEP);
    app.Frame(STEP);
    EXPECT_EQ(w->back, (std::vector<bool>{false, true, false}));
    input.Focus(false);
    EXPECT_TRUE(app.HasFocus()) << "delivered with the next frame";
    app.Frame(STEP);
    EXPECT_FALSE(app.HasFocus());
    // One entry shows that having focus at the start is not reported; the change is.
    EXPECT_EQ(w->focus, (std::vector<bool>{false}));
}

struct ButtonTest : InputTest {
    int calls = 0;
    // Does not set raycastTarget. A bare rectangle is not hit, so the tapping tests rely on the
    // components added here to make the node hittable.
    Button* MakeButton(const std::string& name, Vec2 centre, const std::string& op) {
        Node* n = AddRect(app.SceneRoot(), name, centre, {120, 60});
        n->AddComponent<engine::Image>();
        auto* b = n->AddComponent<Button>();
        b->operation = op;
        return b;
    }
    // Press and release go into separate frames, so other behaviours and the button's own state
    // get a frame between them.
    void Tap(Vec2 p) {
        input.PointerDown(0, p);
        app.Frame(STEP);
        input.PointerUp(0, p);
        app.Frame(STEP);
    }
};

TEST_F(ButtonTest, ClickCallsTheOperationThenTheListeners) {
    std::vector<std::string> order;
    Button* b = MakeButton("Play", {200, 200}, "OnPlay");
    // An empty Behaviour is enough to hold a binding. It sits on the button's own node because
    // that is where an unwired button sends its operation.
    struct Ops : Behaviour {};
    auto* ops = b->GetNode()->AddComponent<Ops>();
    ops->Bind("OnPlay", [&] { order.push_back("operation"); });
    b->AddListener([&] { order.push_back("listener"); });
    Tap({200, 200});
    EXPECT_EQ(order, (std::vector<std::string>{"operation", "listener"}));
    Tap({400, 400});
    EXPECT_EQ(order.size(), 2u) << "a tap elsewhere does nothing";
}

TEST_F(ButtonTest, WiredTargetReceivesTheOperation) {
    Node* controller = app.SceneRoot().AddChild("Controller");
    struct Ops : Behaviour {};
    controller->AddComponent<Ops>()->Bind("OnHome", [&] { ++calls; });
    Button* b = MakeButton("Home", {200, 200}, "OnHome");
    // Stands in for scene data: the field holds the name "Controller" and the map turns it into
    // the node when DescribeFields reads it.
    testing_support::JsonFields wiring(nlohmann::json{{"target", "Controller"}},
                                       {{"Controller", controller}});
    b->DescribeFields(wiring);
    EXPECT_EQ(b->Target(), controller);
    Tap({200, 200});
    EXPECT_EQ(calls, 1);
    // The target is gone: the click must not reach freed memory.
    controller->Destroy();
    app.Frame(STEP);
    // A wired target that is gone gives null. It does not fall back to the button's own node, as a
    // button that was never wired does.
    EXPECT_EQ(b->Target(), nullptr);
    Tap({200, 200});
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonTest, NotInteractableDoesNothingAndShowsGrey) {
    Button* b = MakeButton("Rotate", {200, 200}, "");
    b->AddListener([&] { ++calls; });
    auto* image = b->GetNode()->GetComponent<engine::Image>();
    b->interactable = false;  // written as data would: seen at the next frame
    app.Frame(STEP);
    EXPECT_TRUE(image->grey);
    Tap({200, 200});
    // A direct call obeys the flag just as a tap does.
    b->Click();
    EXPECT_EQ(calls, 0);
    // Unlike writing the field, the setter updates the image at once, with no frame in between.
    b->SetInteractable(true);
    EXPECT_FALSE(image->grey);
    Tap({200, 200});
    EXPECT_EQ(calls, 1);
    b->SetEnabled(false);
    Tap({200, 200});
    EXPECT_EQ(calls, 1) << "a disabled button is not live";
}

// Over was made after Under and so draws above it. Making it not interactable, then deactivating
// Under's node, removes the candidates one by one until none is left.
TEST_F(ButtonTest, FindActiveByOperationPicksTheTopmostLiveOne) {
    Button* under = MakeButton("Under", {200, 200}, "OnHome");
    Button* over = MakeButton("Over", {300, 300}, "OnHome");
    MakeButton("Other", {500, 500}, "OnShop");
    EXPECT_EQ(Button::FindActiveByOperation(app, "OnHome"), over);
    over->SetInteractable(false);
    EXPECT_EQ(Button::FindActiveByOperation(app, "OnHome"), under);
    under->GetNode()->SetActive(false);
    EXPECT_EQ(Button::FindActiveByOperation(app, "OnHome"), nullptr);
    EXPECT_EQ(Button::FindActiveByOperation(app, "OnMissing"), nullptr);
    Button* shop = Button::FindActiveByOperation(app, "OnShop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->ScreenCenter(), (Vec2{500, 500}));
    // Not drawn by any camera: not findable, and no point on screen.
    camera->cullingMask = 0;
    EXPECT_EQ(Button::FindActiveByOperation(app, "OnShop"), nullptr);
    // (-1, -1) is the answer when no camera draws the button, so callers must check for it before
    // tapping there.
    EXPECT_EQ(shop->ScreenCenter(), (Vec2{-1, -1}));
}

TEST_F(ButtonTest, ScreenCenterGoesThroughTheDrawingCamera) {
    Camera* ui = AddPixelCamera(app, "Ui", 5);
    // Half the screen height in units: 1280 / (2 * 6.4) gives the 100.
    ui->orthographicSize = 6.4f;  // 100 pixels a unit
    ui->GetNode()->localPosition = {0, 0, 10};
    ui->cullingMask = 1u << 5;
    Button* b = MakeButton("B", {1, -2}, "OnB");
    b->GetNode()->size = {1, 1};
    b->GetNode()->pivot = {0, 0};
    b->GetNode()->layer = 5;
    const Vec2 c = b->ScreenCenter();
    // With the pivot at the corner, the centre of the 1 by 1 button at (1, -2) is (1.5, -1.5). At
    // 100 pixels a unit that is 150 and -150 from the screen centre (360, 640), so (510, 490).
    EXPECT_NEAR(c.x, 360 + 150, 1e-3f);
    EXPECT_NEAR(c.y, 640 - 150, 1e-3f);
    // Sends the point back through the hit test, so the two directions of the camera mapping have
    // to agree.
    EXPECT_EQ(input.HitTest(c), b->GetNode());
}

TEST_F(ButtonTest, ButtonFieldsReadFromData) {
    Button* b = MakeButton("B", {0, 0}, "");
    testing_support::JsonFields values(
        nlohmann::json{{"operation", "OnClose"}, {"interactable", false}});
    b->DescribeFields(values);
    EXPECT_EQ(b->operation, "OnClose");
    EXPECT_FALSE(b->interactable);
    EXPECT_EQ(b->Target(), b->GetNode()) << "without a wired target a button calls its own node";
}

}  // namespace
