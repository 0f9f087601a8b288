/*
 * Drives small node trees through App::Frame and checks which behaviour callbacks run, in what
 * order and in which frame. A Recorder appends tagged entries to a vector owned by the test, and
 * the tests compare that vector, or count entries in it, after changing the tree. Later tests
 * check what a frame updates when nodes are added, moved, switched off or reordered, then paths
 * and sibling order, and last the objects an App keeps one of per type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"

namespace {

using engine::App;
using engine::Behaviour;
using engine::Node;

// Records every lifecycle callback into a shared log.
class Recorder : public Behaviour {
public:
    // The log is held by reference and the tag by value, so the vector must outlive the component.
    Recorder(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}

protected:
    void Awake() override { _log.push_back(_tag + ".Awake"); }
    void OnEnable() override { _log.push_back(_tag + ".OnEnable"); }
    void Start() override { _log.push_back(_tag + ".Start"); }
    void Update(float) override { _log.push_back(_tag + ".Update"); }
    void OnDisable() override { _log.push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { _log.push_back(_tag + ".OnDestroy"); }

private:
    std::vector<std::string>& _log;
    std::string _tag;
};

struct NodeLifecycleTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the app, whose teardown still logs
    App app{engine::AppConfig{}};
    static constexpr double STEP = 1.0 / 60;
};

TEST_F(NodeLifecycleTest, CallbacksRunInEngineOrder) {
    Node* n = app.SceneRoot().AddChild("A");
    n->AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // The first frame runs Start and then Update, the second Update alone, hence one a.Start and
    // two a.Update entries.
    app.Frame(STEP);
    app.Frame(STEP);
    n->SetActive(false);
    n->SetActive(true);
    n->Destroy();
    EXPECT_EQ(log.back(), "a.OnEnable") << "destroy waits for the end of the frame";
    // This frame carries out the destroy: it adds OnDisable and OnDestroy but no third a.Update.
    app.Frame(STEP);
    EXPECT_EQ(
        log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update",
                                       "a.OnDisable", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(app.FindNode("A"), nullptr);
}

TEST_F(NodeLifecycleTest, InactiveNodeAwakesOnFirstActivationOnly) {
    Node* parent = app.SceneRoot().AddChild("P");
    parent->SetActive(false);
    Node* child = parent->AddChild("C");
    child->AddComponent<Recorder>(log, "c");
    // Under an inactive parent even Awake is held back, until the node first becomes active in the
    // hierarchy.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    // Two activations give two OnEnable entries but a single Awake. Start is absent because no
    // frame has run.
    EXPECT_EQ(log,
              (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(NodeLifecycleTest, DestroyedNodeIsSkippedForTheRestOfTheFrame) {
    Node* a = app.SceneRoot().AddChild("A");
    Node* b = app.SceneRoot().AddChild("B");
    struct Killer : Behaviour {
        Node* victim = nullptr;
        void Update(float) override { victim->Destroy(); }
    };
    // A was added before B, so Killer updates first and b's own Update is still to come when the
    // destroy is requested.
    a->AddComponent<Killer>()->victim = b;
    b->AddComponent<Recorder>(log, "b");
    app.Frame(STEP);
    // b.Start is logged but b.Update is not, and the teardown falls within the same frame, so one
    // Frame call is enough.
    EXPECT_EQ(log, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "b.OnDisable",
                                             "b.OnDestroy"}));
}

TEST_F(NodeLifecycleTest, DestroyingAChildFromTheParentsOnDestroyIsSafe) {
    struct Parent : Behaviour {
        // Expects the child to be still attached while the parent's OnDestroy runs, and destroys
        // it in the middle of that teardown.
        void OnDestroy() override { GetNode()->Child(0)->Destroy(); }
    };
    Node* parent = app.SceneRoot().AddChild("P");
    parent->AddChild("C")->AddComponent<Recorder>(log, "c");
    parent->AddComponent<Parent>();
    parent->Destroy();
    app.Frame(STEP);
    // A second frame runs after the nested Destroy request, so a leftover reference to the removed
    // child would be met here.
    app.Frame(STEP);
    EXPECT_EQ(app.FindNode("P"), nullptr);
    EXPECT_EQ(log.back(), "c.OnDestroy");
}

// A picture or a body: no Update of its own, but it hears focus changes.
struct Still : Behaviour {
    std::vector<bool> focus;
    void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
};

TEST_F(NodeLifecycleTest, SubtreesOfBehavioursWithoutUpdateAreSkippedYetWhatMovesInUpdates) {
    // Still cells on a board; an updating behaviour comes into each in another way.
    Node* board = app.SceneRoot().AddChild("Board");
    std::vector<Node*> cells;
    std::vector<Still*> pictures;
    for (int i = 0; i < 4; ++i) {
        cells.push_back(board->AddChild("Cell" + std::to_string(i)));
        pictures.push_back(cells.back()->AddChild("Picture")->AddComponent<Still>());
    }
    // A behaviour reports true until a frame has run. After that the picture, having no Update of
    // its own, reports false.
    EXPECT_TRUE(pictures[0]->UpdatesEachFrame()) << "not known before its first frame";
    app.Frame(STEP);
    EXPECT_FALSE(pictures[0]->UpdatesEachFrame());

    cells[0]->AddChild("Added")->AddComponent<Recorder>(log, "added");
    // Built outside the tree and then handed over by unique_ptr, so a whole subtree with an
    // updating behaviour two levels down arrives in one step.
    auto built = std::make_unique<Node>(app, "Built");
    built->AddChild("Inner")->AddComponent<Recorder>(log, "built");
    cells[1]->AddChild(std::move(built));
    Node* moved = app.SceneRoot().AddChild("Elsewhere");
    moved->AddChild("Inner")->AddComponent<Recorder>(log, "moved");
    moved->SetParent(cells[2]);
    // Here the updating behaviour sits on the cell itself, beside no other component, and not on a
    // child.
    cells[3]->AddComponent<Recorder>(log, "own");
    log.clear();
    // Both frames must reach every newcomer, the first one included, so each tag is expected to
    // have two Update entries.
    app.Frame(STEP);
    app.Frame(STEP);
    for (const char* tag : {"added", "built", "moved", "own"}) {
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(tag) + ".Update"), 2) << tag;
    }
    // Out again: the still cell is skipped, the moved one still updates.
    moved->SetParent(&app.SceneRoot());
    // Child 0 is the picture and child 1 is "Added". Its removal needs the next frame, so the log
    // is cleared after that frame and only the following one is counted.
    cells[0]->Child(1)->Destroy();
    app.Frame(STEP);
    log.clear();
    app.Frame(STEP);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("moved.Update")), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("added.Update")), 0);
    // Skipped by the frame, not by the app: focus still reaches it.
    app.NotifyFocus(false);
    EXPECT_EQ(pictures[0]->focus, std::vector<bool>{false});
}

TEST_F(NodeLifecycleTest, AnUpdateThatSwitchesALaterBehaviourOffSkipsItThatFrame) {
    struct Case {
        const char* what;
        std::function<void(Node& later, Node& parked)> act;
    };
    const Case cases[] = {
        {"its node switched off", [](Node& later, Node&) { later.SetActive(false); }},
        {"its parent switched off", [](Node& later, Node&) { later.Parent()->SetActive(false); }},
        {"the behaviour disabled",
         [](Node& later, Node&) { later.Components()[0]->SetEnabled(false); }},
        {"its node destroyed", [](Node& later, Node&) { later.Destroy(); }},
        {"moved under a node that is off",
         [](Node& later, Node& parked) { later.SetParent(&parked); }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;  // outlives the app, whose teardown still logs
        // Each case gets its own App, so a node switched off or moved in one case cannot affect
        // the next.
        App fresh{engine::AppConfig{}};
        Node* parked = fresh.SceneRoot().AddChild("Parked");
        parked->SetActive(false);
        struct Switcher : Behaviour {
            std::function<void()> act;
            // The action is dropped after its first run, so it acts in a single frame. While it is
            // empty, Update does nothing, which lets the first frame pass undisturbed.
            void Update(float) override {
                if (act) act();
                act = nullptr;
            }
        };
        // "First" is added before "Holder", so the switcher updates before the recorder. In the
        // other order later.Update would already have run when the action fires.
        Switcher* switcher = fresh.SceneRoot().AddChild("First")->AddComponent<Switcher>();
        Node* later = fresh.SceneRoot().AddChild("Holder")->AddChild("Later");
        later->AddComponent<Recorder>(seen, "later");
        // Lets the recorder start and update normally, so its missing Update in the next frame can
        // only come from the action.
        fresh.Frame(STEP);
        seen.clear();
        switcher->act = [&] { c.act(*later, *parked); };
        fresh.Frame(STEP);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), std::string("later.Update")), 0) << c.what;
    }
}

// The frame keeps the list of what updates from one frame to the next, so
// each change to the tree must reach the next frame's list, in tree order.
TEST_F(NodeLifecycleTest, ASteadyFrameUpdatesWhatTheLastDidAndEachChangeReachesTheNext) {
    struct Pausing : Recorder {
        using Recorder::Recorder;
        void Pause() { PauseUpdates(); }
        void Resume() { ResumeUpdates(); }
    };
    Node* row = app.SceneRoot().AddChild("Row");
    Node* a = row->AddChild("A");
    a->AddComponent<Recorder>(log, "a");
    Pausing* b = row->AddChild("B")->AddComponent<Pausing>(log, "b");
    // Runs one frame and returns the tags that updated, in call order: "a2.Update" becomes "a2",
    // while entries such as "a.OnEnable" are dropped. Each call advances the app by a frame, so
    // the calls cannot be repeated or reordered freely.
    auto updates = [&] {
        log.clear();
        app.Frame(STEP);
        std::vector<std::string> seen;
        for (const std::string& entry : log)
            if (entry.ends_with(".Update")) seen.push_back(entry.substr(0, entry.find('.')));
        return seen;
    };
    using Tags = std::vector<std::string>;
    EXPECT_EQ(updates(), (Tags{"a", "b"}));
    EXPECT_EQ(updates(), (Tags{"a", "b"})) << "a frame with nothing changed";
    a->SetAsLastSibling();
    EXPECT_EQ(updates(), (Tags{"b", "a"})) << "siblings reordered";
    b->Pause();
    EXPECT_EQ(updates(), (Tags{"a"})) << "updates paused";
    b->Resume();
    EXPECT_EQ(updates(), (Tags{"b", "a"})) << "updates resumed";
    // Added to the same node as "a", so it is expected right after "a" and still behind "b", which
    // is now the earlier sibling.
    a->AddComponent<Recorder>(log, "a2");
    updates();  // its Start frame
    EXPECT_EQ(updates(), (Tags{"b", "a", "a2"})) << "a behaviour added beside one that updates";
    row->SetActive(false);
    EXPECT_EQ(updates(), Tags{}) << "their parent switched off";
    row->SetActive(true);
    EXPECT_EQ(updates(), (Tags{"b", "a", "a2"})) << "and on again";
}

TEST_F(NodeLifecycleTest, PathsAndSiblingOrder) {
    Node* canvas = app.SceneRoot().AddChild("Canvas");
    Node* x = canvas->AddChild("X");
    Node* y = canvas->AddChild("Y");
    Node* deep = y->AddChild("Deep");
    // The path starts below the scene root, and FindNode takes the same form.
    EXPECT_EQ(deep->Path(), "Canvas/Y/Deep");
    EXPECT_EQ(app.FindNode("Canvas/Y/Deep"), deep);
    // The two ".." steps lead from Deep to Y and on to Canvas, from where X is looked up.
    EXPECT_EQ(deep->Find("../../X"), x);
    EXPECT_EQ(app.FindNode("Canvas/Nope"), nullptr);
    y->SetAsFirstSibling();
    EXPECT_EQ(canvas->Child(0), y);
    EXPECT_EQ(x->SiblingIndex(), 1);
    // A negative index is clamped to the front, so X goes from index 1 to 0.
    x->SetSiblingIndex(-5);
    EXPECT_EQ(canvas->Child(0), x);
}

}  // namespace

namespace {

struct Counter {
    int value = 0;
};
// Takes the App in its constructor while Counter takes nothing; Extension has to be able to make
// both kinds.
struct Bound {
    explicit Bound(engine::App& app) : screenWidth(app.ScreenWidth()) {}
    int screenWidth;
};

TEST(AppExtensionTest, OnePerAppMadeOnFirstUse) {
    engine::App first{engine::AppConfig{}};
    // Asking must not create the object; the first Extension call does that.
    EXPECT_FALSE(first.HasExtension<Counter>());
    first.Extension<Counter>().value = 5;
    EXPECT_EQ(first.Extension<Counter>().value, 5);
    EXPECT_EQ(&first.Extension<Counter>(), &first.Extension<Counter>());
    // 720 is the screen width of a default AppConfig, read when Bound is constructed.
    EXPECT_EQ(first.Extension<Bound>().screenWidth, 720);
    engine::App second{engine::AppConfig{}};
    EXPECT_EQ(second.Extension<Counter>().value, 0) << "a fresh app has fresh single instances";
}

}  // namespace
