#include <gtest/gtest.h>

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
    app.Frame(STEP);
    app.Frame(STEP);
    n->SetActive(false);
    n->SetActive(true);
    n->Destroy();
    EXPECT_EQ(log.back(), "a.OnEnable") << "destroy waits for the end of the frame";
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
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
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
    a->AddComponent<Killer>()->victim = b;
    b->AddComponent<Recorder>(log, "b");
    app.Frame(STEP);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "b.OnDisable",
                                             "b.OnDestroy"}));
}

TEST_F(NodeLifecycleTest, DestroyingAChildFromTheParentsOnDestroyIsSafe) {
    struct Parent : Behaviour {
        void OnDestroy() override { GetNode()->Child(0)->Destroy(); }
    };
    Node* parent = app.SceneRoot().AddChild("P");
    parent->AddChild("C")->AddComponent<Recorder>(log, "c");
    parent->AddComponent<Parent>();
    parent->Destroy();
    app.Frame(STEP);
    app.Frame(STEP);
    EXPECT_EQ(app.FindNode("P"), nullptr);
    EXPECT_EQ(log.back(), "c.OnDestroy");
}

TEST_F(NodeLifecycleTest, PathsAndSiblingOrder) {
    Node* canvas = app.SceneRoot().AddChild("Canvas");
    Node* x = canvas->AddChild("X");
    Node* y = canvas->AddChild("Y");
    Node* deep = y->AddChild("Deep");
    EXPECT_EQ(deep->Path(), "Canvas/Y/Deep");
    EXPECT_EQ(app.FindNode("Canvas/Y/Deep"), deep);
    EXPECT_EQ(deep->Find("../../X"), x);
    EXPECT_EQ(app.FindNode("Canvas/Nope"), nullptr);
    y->SetAsFirstSibling();
    EXPECT_EQ(canvas->Child(0), y);
    EXPECT_EQ(x->SiblingIndex(), 1);
    x->SetSiblingIndex(-5);
    EXPECT_EQ(canvas->Child(0), x);
}

}  // namespace

namespace {

struct Counter {
    int value = 0;
};
struct Bound {
    explicit Bound(engine::App& app) : screenWidth(app.ScreenWidth()) {}
    int screenWidth;
};

TEST(AppExtensionTest, OnePerAppMadeOnFirstUse) {
    engine::App first{engine::AppConfig{}};
    EXPECT_FALSE(first.HasExtension<Counter>());
    first.Extension<Counter>().value = 5;
    EXPECT_EQ(first.Extension<Counter>().value, 5);
    EXPECT_EQ(&first.Extension<Counter>(), &first.Extension<Counter>());
    EXPECT_EQ(first.Extension<Bound>().screenWidth, 720);
    engine::App second{engine::AppConfig{}};
    EXPECT_EQ(second.Extension<Counter>().value, 0) << "a fresh app has fresh single instances";
}

}  // namespace
