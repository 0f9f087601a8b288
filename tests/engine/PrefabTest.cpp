/*
 * Builds node trees from prefab files and inline JSON, then checks the nodes, component fields and
 * wires that come out, as well as the messages for bad data. Build and BuildFile return a tree
 * outside the world, so its components stay asleep; attaching it, which Instantiate does itself,
 * wakes them. The Probe component writes a line to the fixture's log on waking, and the tests read
 * that shared log to see what woke, in which order and with which wires set. The last two tests
 * need no app and call the component registry and the sprite listing directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TreeSprites.h"
#include "tests/support/ResourceTestComponents.h"

namespace {

using engine::App;
using engine::Node;
using engine::ResourceError;
using resourcetest::Probe;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// GoogleTest makes a new fixture for each test, so the log starts empty and no entry leaks from
// one test into the next.
struct PrefabTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the app, whose teardown still logs
    App app{resourcetest::DataConfig()};

    // Registration has to come before a test builds anything, since prefab data refers to
    // component types by name. Probes made later write to the log handed over here.
    PrefabTest() { resourcetest::RegisterProbe(app.Registry(), log); }

    // An empty path stands for the root itself, so ProbeAt(*board, "") reads the board's own
    // probe.
    Probe& ProbeAt(Node& root, std::string_view path) {
        Node* node = root.Find(path);
        EXPECT_NE(node, nullptr) << path;
        Probe* probe = node ? node->GetComponent<Probe>() : nullptr;
        EXPECT_NE(probe, nullptr) << path;
        return *probe;
    }
};

TEST_F(PrefabTest, FieldsAndWiresAreSetBeforeAnythingAwakes) {
    std::unique_ptr<Node> tree = engine::BuildFile(app, "Prefabs/FixtureBoard");
    EXPECT_TRUE(log.empty()) << "a tree off the world must not wake";

    // AddChild takes ownership, so the unique_ptr is empty afterwards and the returned pointer is
    // the one to use.
    Node* board = app.SceneRoot().AddChild(std::move(tree));
    // Tree order; the board's wires point forward to cells not yet awake.
    EXPECT_THAT(log, ElementsAre("board.Awake target=Cell_1 peer=cell count=7",
                                 "sleeper.Awake target=- peer=- count=0",
                                 "cell.Awake target=Ice peer=- count=0",
                                 "cell.Awake target=Ice peer=- count=0",
                                 "extra.Awake target=Ice peer=- count=0"));

    const Probe& probe = ProbeAt(*board, "");
    EXPECT_EQ(probe.speed, 1.5f);
    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.offset, (engine::Vec2{1, 2}));
    EXPECT_EQ(probe.place, (engine::Vec3{4, 5, 6}));
    // The alpha is 128 / 255, about 0.502; comparing with 0.5 would fail, as the match is exact.
    EXPECT_EQ(probe.tint, (engine::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(probe.ints, (std::vector<int>{1, 2}));
    EXPECT_EQ(probe.names, (std::vector<std::string>{"a", "b"}));
    // Wires are pointers into this same tree, so they are compared by address: target is a node,
    // peer is a component on a node.
    EXPECT_EQ(probe.target, board->Find("Grid/Cell_1"));
    EXPECT_EQ(probe.peer, &ProbeAt(*board, "Grid/Cell_0"));
    // List order is kept, and a path may reach into a nested prefab or name the root itself.
    EXPECT_THAT(probe.cells,
                ElementsAre(board->Find("Grid/Cell_0"), board->Find("Grid/Cell_1/Ice"), board));

    EXPECT_EQ(board->localPosition, (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(board->localEulerAngles, (engine::Vec3{0, 0, 45}));
    EXPECT_EQ(board->localScale, (engine::Vec3{2, 2, 2}));
    EXPECT_EQ(board->size, (engine::Vec2{100, 50}));
    EXPECT_EQ(board->pivot, (engine::Vec2{0, 1}));
    EXPECT_EQ(board->alpha, 0.5f);
    EXPECT_EQ(board->layer, 3);
    EXPECT_TRUE(board->raycastTarget);

    const auto& components = board->Components();
    // ASSERT rather than EXPECT, because the next line indexes the second component.
    ASSERT_EQ(components.size(), 2u);
    EXPECT_FALSE(components[1]->Enabled());
}

TEST_F(PrefabTest, NestedPrefabTakesTheEntryOverridesAndExtras) {
    // A null parent means the scene root.
    Node* board = engine::Instantiate(app, "Prefabs/FixtureBoard", nullptr);
    ASSERT_EQ(board->Parent(), &app.SceneRoot());
    Node* cell0 = board->Find("Grid/Cell_0");
    Node* cell1 = board->Find("Grid/Cell_1");
    ASSERT_NE(cell0, nullptr);
    ASSERT_NE(cell1, nullptr);
    EXPECT_EQ(cell0->localPosition, (engine::Vec3{10, 0, 0}));
    EXPECT_EQ(cell1->localPosition, (engine::Vec3{20, 0, 0}));
    EXPECT_EQ(cell0->size, (engine::Vec2{10, 10})) << "the nested file's own values stay";
    // The nested file wires relative to its own root, the entry's extras to the outer file's.
    EXPECT_EQ(ProbeAt(*cell0, "").target, cell0->Find("Ice"));
    // The entry's extra component comes after the one from the nested file, so it sits at index 1.
    // The unchecked cast below relies on this count and order.
    ASSERT_EQ(cell1->Components().size(), 2u);
    // The extra on Cell_1 points into its sibling Cell_0, which a path starting at the cell could
    // not reach.
    EXPECT_EQ(static_cast<Probe&>(*cell1->Components()[1]).target, cell0->Find("Ice"));
    EXPECT_NE(cell1->Find("Badge"), nullptr);
    // Find also returns inactive nodes; otherwise this would dereference null.
    EXPECT_FALSE(cell1->Find("Ice")->ActiveSelf());
    // Building the nested file and then attaching the outer tree must wake a probe once, not once
    // per level.
    EXPECT_EQ(ProbeAt(*cell1, "").awakeCount, 1);
}

TEST_F(PrefabTest, RootNameDefaultsToTheFileName) {
    // Neither the root nor its data has a name here, so the folder and the extension are cut from
    // the source path: "Prefabs/Unnamed.json" gives "Unnamed".
    std::unique_ptr<Node> root =
        engine::Build(app, {{"children", {{{"name", "A"}}}}}, "Prefabs/Unnamed.json");
    EXPECT_EQ(root->Name(), "Unnamed");
    EXPECT_NE(root->Find("A"), nullptr);
}

// One faulty prefab and the pieces of text that must all occur in its error message, in whatever
// order.
struct BadPrefab {
    const char* json;
    std::vector<const char*> mentions;
};

TEST_F(PrefabTest, BadDataNamesFileNodeAndExpectation) {
    // Mentions are fragments, so the wording around them may change. One ends in an open "R/
    // because the name of the nested root follows. A count of "7" fails on its type, while -1 is
    // an integer and fails on its value.
    const BadPrefab cases[] = {
        {R"({"name": "R", "children": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {"node \"R/A\"", "unknown component type \"Nope\""}},
        {R"({"name": "R", "components": [{"type": "Probe", "target": "Missing/X"}]})",
         {"node \"R\"", "field \"target\"", "\"Missing/X\" names no node"}},
        {R"({"name": "R", "components": [{"type": "Probe", "target": ".."}]})",
         {"field \"target\"", "\"..\" names no node"}},
        // A nested file's paths stay inside it, even though it hangs below R when wired.
        {R"({"name": "R", "children": [{"prefab": "Prefabs/FixtureClimber"}]})",
         {"FixtureClimber.json", "field \"target\"", "\"..\" names no node", "used by node \"R/"}},
        {R"({"name": "R", "children": [{"name": "B", "components": [{"type": "Probe", "count": "7"}]}]})",
         {"node \"R/B\"", "component Probe", "field \"count\"", "expected an integer",
          "got string"}},
        {R"({"name": "R", "components": [{"type": "Probe", "tint": [1, 2]}]})",
         {"field \"tint\"", "expected an array of 3 or 4 numbers"}},
        {R"({"name": "R", "components": [{"type": "Probe", "cuont": 1}]})",
         {"field \"cuont\"", "unknown field", "count"}},
        {R"({"name": "R", "components": [{"type": "Probe", "cells": "Grid"}]})",
         {"field \"cells\"", "expected an array of node paths"}},
        {R"({"name": "R", "children": [{"name": "C"}], "components": [{"type": "Probe", "peer": "C"}]})",
         {"field \"peer\"", "Probe on node \"R/C\""}},
        {R"({"name": "R", "components": [{"type": "Probe", "count": -1}]})",
         {"component Probe", "count must not be negative"}},
        {R"({"name": "R", "position": "here"})", {"key \"position\"", "expected an array"}},
        {R"({"name": "R", "postion": [1, 2]})", {"key \"postion\"", "unknown key"}},
        {R"({"name": "R", "components": [3]})", {"key \"components[0]\"", "\"type\""}},
        {R"({"name": "R", "children": {"name": "A"}})", {"key \"children\"", "expected an array"}},
        {R"({"name": 5})", {"key \"name\"", "expected a text"}},
        {R"([1, 2])", {"expected a node object"}},
        {R"({"name": "R", "children": [{"name": "Slot", "prefab": "Prefabs/FixtureNone"}]})",
         {"Prefabs/FixtureNone", "no such resource", "node \"R/Slot\""}},
        {R"({"name": "R", "children": [{"name": "Up", "prefab": "../engine/PrefabTest.cpp"}]})",
         {"inside the resource folder", "node \"R/Up\""}},
    };
    for (const BadPrefab& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // The last argument is only a label for messages here; the data comes from the parsed
            // text.
            engine::Build(app, nlohmann::json::parse(c.json), "inline/Bad.json");
            // Reached only if Build returned. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "bad data was accepted";
        } catch (const ResourceError& e) {
            // The outer source is named even when the fault lies in a nested file.
            EXPECT_THAT(e.what(), HasSubstr("inline/Bad.json"));
            for (const char* mention : c.mentions) EXPECT_THAT(e.what(), HasSubstr(mention));
        }
    }
    // The log is shared by the cases above, so one check after the loop covers them all.
    EXPECT_TRUE(log.empty()) << "nothing of a failed build may wake";
}

TEST_F(PrefabTest, FailedInstantiationAttachesNothing) {
    struct Case {
        const char* path;
        std::vector<const char*> mentions;
    };
    const Case cases[] = {
        {"Prefabs/FixtureMissing", {"Prefabs/FixtureMissing", "no such resource"}},
        {"Prefabs/FixtureBadWire",
         {"FixtureBadWire.json", "node \"Broken/Late\"", "\"Cell_9\" names no node"}},
        // The fault lies in the nested file; the message says where it was used.
        {"Prefabs/FixtureBadNested",
         {"FixtureBadCell.json", "field \"count\"", "expected an integer",
          "used by node \"Holder/Slot\"", "FixtureBadNested.json"}},
        {"Prefabs/FixtureLoopA",
         {"FixtureLoopA.json", "does not contain itself", "FixtureLoopB.json"}},
        {"json/fixture_broken", {"fixture_broken.json", "expected JSON"}},
    };
    // The same parent serves all cases; a node left behind by one would also show up in the count
    // of the next.
    Node* parent = app.SceneRoot().AddChild("Parent");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            engine::Instantiate(app, c.path, parent);
            ADD_FAILURE() << "bad prefab was instantiated";
        } catch (const ResourceError& e) {
            for (const char* mention : c.mentions) EXPECT_THAT(e.what(), HasSubstr(mention));
        }
        // The tree may be attached only once it is fully built and wired, so a fault found late
        // still leaves the parent untouched.
        EXPECT_EQ(parent->ChildCount(), 0u);
    }
    EXPECT_TRUE(log.empty()) << "no component of a failed prefab may wake";
}

TEST_F(PrefabTest, EngineComponentsBuildFromBareData) {
    engine::RegisterEngineComponents(app.Registry());
    for (const char* type : {"Animator", "Button", "Camera", "Image", "RigidBody", "Text"}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(app.Registry().Has(type));
        // The braces give an object whose "components" is an array holding one object, {"type":
        // ...}. One pair fewer would change the shape of the JSON.
        const nlohmann::json data = {{"components", {{{"type", type}}}}};
        // Declared outside the macro, because EXPECT_NO_THROW runs its statement in a scope of its
        // own.
        std::unique_ptr<Node> node;
        EXPECT_NO_THROW(node = engine::Build(app, data, "inline/Bare.json"));
        // Still null if Build threw, which has already been reported above.
        if (node) {
            EXPECT_EQ(node->Components().size(), 1u);
        }
    }
}

TEST(ComponentRegistryTest, CreatesRegisteredTypesByName) {
    engine::ComponentRegistry registry;
    registry.Register<Probe>("Probe");
    EXPECT_TRUE(registry.Has("Probe"));
    EXPECT_FALSE(registry.Has("Probes"));
    // The dynamic_cast proves the real type of what was created; the temporary owner lives until
    // the end of the statement.
    EXPECT_NE(dynamic_cast<Probe*>(registry.Create("Probe").get()), nullptr);
    // An unknown name gives null, whereas registering a name twice throws.
    EXPECT_EQ(registry.Create("Unknown"), nullptr);
    EXPECT_THROW(registry.Register<Probe>("Probe"), std::logic_error);
}

TEST(TreeSprites, ImagesNameTheirSpritesInTreeOrderOnce) {
    // Expected walk: the root's image gives back, the first child's gives cell, the repeated back
    // is dropped, and the prefab entry's own image gives top. The Button's sprite, the missing and
    // the numeric sprite, the "junk" component and the child 42 are passed over without an error.
    const auto tree = nlohmann::json::parse(R"({
        "components": [{"type": "Image", "sprite": "Sprites/back"}],
        "children": [
            {"components": [{"type": "Button", "sprite": "Sprites/not_an_image"},
                            {"type": "Image", "sprite": "Sprites/cell"}],
             "children": [{"components": [{"type": "Image", "sprite": "Sprites/back"},
                                          {"type": "Image"},
                                          {"type": "Image", "sprite": 3},
                                          "junk"]}]},
            {"prefab": "Prefabs/Cell", "components": [{"type": "Image", "sprite": "Sprites/top"}]},
            42
        ]
    })");
    EXPECT_THAT(engine::TreeSprites(tree),
                ElementsAre("Sprites/back", "Sprites/cell", "Sprites/top"));
    // A root that is not an object yields an empty list rather than an exception.
    EXPECT_TRUE(engine::TreeSprites(nlohmann::json::array()).empty());
}

}  // namespace
