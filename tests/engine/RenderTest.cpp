/*
 * Places nodes, cameras, images and texts in an app, runs a frame and checks the draw list the
 * renderer leaves behind. The list goes through the cameras by ascending depth and, for each
 * camera, through the tree with parents first, so an item's place is its drawing order and a node
 * seen by two cameras appears twice. Tests change plain fields between frames and then read the
 * list again, since it shows the tree as of the last build. Further tests cover how sprite paths
 * become ids and how images and texts read their fields from JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "tests/support/JsonFields.h"
#include "tests/support/PixelCamera.h"

namespace {

using engine::App;
using engine::Camera;
using engine::DrawItem;
using engine::DrawKind;
using engine::Image;
using engine::Node;
using engine::Text;
using engine::Vec2;
using testing_support::AddPixelCamera;
using testing_support::AddRect;

constexpr double STEP = 1.0 / 60;

struct RenderTest : ::testing::Test {
    App app{engine::AppConfig{}};

    // The image gets no sprite, which still draws as a plain colour, so a node made here yields an
    // item without loading a resource.
    Node* Sprite(Node& parent, const std::string& name) {
        Node* n = AddRect(parent, name, {100, 100}, {10, 10});
        n->AddComponent<Image>();
        return n;
    }
    // "name:kind@camera" for every item, in drawing order.
    std::vector<std::string> Drawn() {
        // Runs a whole frame, not just a build: nodes marked for destruction are gone afterwards.
        app.Frame(STEP);
        std::vector<std::string> out;
        for (const DrawItem& item : app.LastDrawList().items) {
            // The number is the camera's place in the sorted list of this frame, not the order of
            // creation.
            out.push_back(item.node->Name() + (item.kind == DrawKind::Sprite ? ":img" : ":txt") +
                          "@" + std::to_string(item.cameraIndex));
        }
        return out;
    }
};

TEST_F(RenderTest, DrawsSceneThenPersistentParentsBeforeChildrenImageBeforeText) {
    AddPixelCamera(app, "Cam");
    Node* a = Sprite(app.SceneRoot(), "A");
    // Text first among the components: the image still draws first.
    Node* a1 = AddRect(*a, "A1", {0, 0}, {10, 10});
    a1->AddComponent<Text>()->text = "hi";
    a1->AddComponent<Image>();
    Sprite(*a, "A2");
    Node* kept = Sprite(app.SceneRoot(), "Kept");
    Sprite(app.SceneRoot(), "B");
    // Kept was added before B but moves out of the scene here, so it is drawn after the whole
    // scene.
    app.DontDestroyOnLoad(kept);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"A:img@0", "A1:img@0", "A1:txt@0", "A2:img@0",
                                                 "B:img@0", "Kept:img@0"}));
    // Sibling order is drawing order.
    a->Find("A2")->SetAsFirstSibling();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"A:img@0", "A2:img@0", "A1:img@0", "A1:txt@0",
                                                 "B:img@0", "Kept:img@0"}));
}

TEST_F(RenderTest, CamerasDrawByAscendingDepthEqualDepthsInEnableOrder) {
    // High is created first yet drawn last, so depth has to win over creation order.
    Camera* high = AddPixelCamera(app, "High", 5);
    Camera* first = AddPixelCamera(app, "First", -1);
    Camera* second = AddPixelCamera(app, "Second", -1);
    high->cullingMask = 1u << 3;
    // Bit n of the mask stands for layer n. Both low cameras see layer 0, where World stays, and
    // High sees only layer 3, where Ui is put.
    first->cullingMask = second->cullingMask = 1u << 0;
    Sprite(app.SceneRoot(), "Ui")->layer = 3;
    Sprite(app.SceneRoot(), "World");
    // World comes once for each of the two low cameras. Their depths tie at -1, so First takes
    // index 0 and Second index 1.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"World:img@0", "World:img@1", "Ui:img@2"}));
    const auto& cameras = app.LastDrawList().cameras;
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(cameras[0].camera, first);
    EXPECT_EQ(cameras[1].camera, second);
    EXPECT_EQ(cameras[2].camera, high);

    // Depth is a plain field: a change takes effect at the next frame.
    high->depth = -2;
    // At depth -2 High sorts to index 0 and pushes the other two up by one.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Ui:img@0", "World:img@1", "World:img@2"}));
}

TEST_F(RenderTest, CullingMaskSelectsLayers) {
    struct Case {
        std::uint32_t mask;
        int layer;
        bool drawn;
    };
    // Layers 32 and -1 have no bit in a 32-bit mask, so they stay hidden even under a full mask.
    // The range must be checked before shifting, as shifting by such a count is undefined in C++.
    const Case cases[] = {
        {0xFFFFFFFFu, 0, true},   {0xFFFFFFFFu, 31, true}, {1u << 10, 10, true},
        {1u << 10, 9, false},     {0, 0, false},           {0xFFFFFFFFu, 32, false},
        {0xFFFFFFFFu, -1, false},
    };
    Camera* camera = AddPixelCamera(app, "Cam");
    Node* n = Sprite(app.SceneRoot(), "N");
    for (const Case& c : cases) {
        camera->cullingMask = c.mask;
        // Camera and node are reused, so this also shows that mask and layer are read afresh at
        // each frame.
        n->layer = c.layer;
        EXPECT_EQ(Drawn().size(), c.drawn ? 1u : 0u) << "mask " << c.mask << " layer " << c.layer;
    }
}

TEST_F(RenderTest, LayerIsPerNodeNotInherited) {
    AddPixelCamera(app, "Cam")->cullingMask = 1u << 0;
    Node* parent = Sprite(app.SceneRoot(), "Hidden");
    // The parent moves to layer 4, outside the mask; the child keeps layer 0 and is drawn although
    // its parent is not.
    parent->layer = 4;
    Sprite(*parent, "Shown");
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Shown:img@0"}));
}

TEST_F(RenderTest, AlphaMultipliesDownTheTreeAndWithTheColour) {
    AddPixelCamera(app, "Cam");
    Node* parent = Sprite(app.SceneRoot(), "P");
    parent->alpha = 0.5f;
    Node* child = Sprite(*parent, "C");
    child->alpha = 0.5f;
    child->GetComponent<Image>()->color = {1, 0, 0, 0.8f};
    auto* text = child->AddComponent<Text>();
    text->text = "t";
    text->color.a = 0.5f;
    app.Frame(STEP);
    const auto& items = app.LastDrawList().items;
    ASSERT_EQ(items.size(), 3u);
    // Node alphas multiply down the tree, then with the component's colour: P is 0.5, the image of
    // C is 0.5 * 0.5 * 0.8 = 0.2, and its text is 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(items[1].alpha, 0.2f);
    EXPECT_FLOAT_EQ(items[2].alpha, 0.125f);
    // The colour keeps its own alpha of 0.8, which is already part of the item's alpha;
    // multiplying both in would count it twice.
    EXPECT_EQ(items[1].color, (engine::Color{1, 0, 0, 0.8f}));

    // Nothing under a transparent node shows, whatever its own alpha.
    parent->alpha = 0;
    child->alpha = 1;
    EXPECT_TRUE(Drawn().empty());
    parent->alpha = 1;
    // A colour's alpha hides just its own component: the image of C drops out while the text on
    // the same node stays.
    child->GetComponent<Image>()->color.a = 0;
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"P:img@0", "C:txt@0"}));
}

TEST_F(RenderTest, InactiveDisabledDestroyedAndEmptyAreNotDrawn) {
    AddPixelCamera(app, "Cam");
    Node* off = Sprite(app.SceneRoot(), "Off");
    Sprite(*off, "UnderOff");
    off->SetActive(false);
    Sprite(app.SceneRoot(), "Disabled")->GetComponent<Image>()->SetEnabled(false);
    Node* doomed = Sprite(app.SceneRoot(), "Doomed");
    Sprite(*doomed, "UnderDoomed");
    Node* empty = Sprite(app.SceneRoot(), "EmptyText");
    // A Text with an empty string adds no item, so EmptyText shows up once below, for its image.
    empty->AddComponent<Text>();
    Sprite(app.SceneRoot(), "Shown");
    // Destroy only marks the node; it leaves the tree at the end of a frame.
    doomed->Destroy();
    // Still in the tree until the frame ends, but already not drawn.
    app.GetRenderer().Build();
    // Collected by hand because Drawn() would run a frame and remove the doomed node, hiding what
    // is tested here.
    std::vector<std::string> names;
    for (const DrawItem& item : app.LastDrawList().items) names.push_back(item.node->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"EmptyText", "Shown"}));
    // Activating the parent brings back its subtree too; UnderOff itself was never switched off.
    off->SetActive(true);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Off:img@0", "UnderOff:img@0", "EmptyText:img@0",
                                                 "Shown:img@0"}));
}

TEST_F(RenderTest, NothingIsDrawnWithoutACamera) {
    Sprite(app.SceneRoot(), "A");
    EXPECT_TRUE(Drawn().empty());
    Camera* camera = AddPixelCamera(app, "Cam");
    EXPECT_EQ(Drawn().size(), 1u);
    // A disabled camera leaves the camera list as well, not just the items.
    camera->SetEnabled(false);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(app.LastDrawList().cameras.empty());
}

// Compares with a tolerance, since a quarter turn in floating point leaves tiny remainders where
// the exact result is zero.
void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(RenderTest, TransformMapsTheUnitRectangleThroughRotationScalePivotAndCamera) {
    AddPixelCamera(app, "Cam");
    Node* parent = app.SceneRoot().AddChild("Parent");
    parent->localPosition = {200, 300, 0};
    parent->localEulerAngles = {0, 0, 90};
    Node* n = Sprite(*parent, "N");
    n->localPosition = {0, 0, 0};
    n->size = {100, 50};
    n->pivot = {0, 0};
    n->localScale = {2, 2, 1};
    app.Frame(STEP);
    // Refers into the draw list, which the next frame rebuilds, so it is read before then and
    // fetched anew after the camera moves.
    const engine::Affine2& t = app.LastDrawList().items.at(0).transform;
    // Lower-left at the pivot; x runs up the screen after a quarter turn anticlockwise.
    ExpectNear(t.Apply({0, 0}), {200, 300});
    // The corner (1, 0) is 100 * 2 = 200 units along x; the parent's turn makes that (0, 200), and
    // its position (200, 300) gives (200, 500).
    ExpectNear(t.Apply({1, 0}), {200, 500});
    // The corner (0, 1) is 50 * 2 = 100 units up; turned, it points left as (-100, 0) and lands on
    // (100, 300).
    ExpectNear(t.Apply({0, 1}), {100, 300});
    ExpectNear(t.Apply({1, 1}), {100, 500});

    // The screen box of the turned rectangle: 100 wide, 200 high.
    const auto box = app.GetRenderer().ScreenRectOf(*n);
    ASSERT_TRUE(box.has_value());
    // The corners span x from 100 to 200 and y from 300 to 500. The box is given by its lower-left
    // corner and its size.
    EXPECT_NEAR(box->x, 100, 1e-3f);
    EXPECT_NEAR(box->y, 300, 1e-3f);
    EXPECT_NEAR(box->w, 100, 1e-3f);
    EXPECT_NEAR(box->h, 200, 1e-3f);
    // Layer 40 is outside 0..31, so no mask can select it.
    n->layer = 40;
    EXPECT_FALSE(app.GetRenderer().ScreenRectOf(*n).has_value()) << "no camera draws it";
    n->layer = 0;

    // A camera with half the pixels per unit, moved: screen = centre + (world - view) * 0.5.
    Camera* camera = app.FindNode("Cam")->GetComponent<Camera>();
    camera->orthographicSize = 1280;
    camera->GetNode()->localPosition = {200, 300, 10};
    app.Frame(STEP);
    const engine::Affine2& moved = app.LastDrawList().items.at(0).transform;
    // The pivot lies exactly at the camera's position, so it lands on the screen centre, (360,
    // 640).
    ExpectNear(moved.Apply({0, 0}), {360, 640});
    // This corner is 200 units above the camera: 200 * 0.5 = 100 pixels above the centre.
    ExpectNear(moved.Apply({1, 0}), {360, 740});
}

TEST_F(RenderTest, ImageAndTextCarryTheirLook) {
    AddPixelCamera(app, "Cam");
    Node* n = Sprite(app.SceneRoot(), "N");
    auto* image = n->GetComponent<Image>();
    image->sprite = "Sprites/coin";
    image->grey = true;
    // Out of range on purpose: the draw item has to clamp it to 1.
    image->fillAmount = 1.5f;
    image->fillMethod = engine::FillMethod::Radial360;
    image->fillOrigin = 2;
    image->fillClockwise = false;
    auto* text = n->AddComponent<Text>();
    text->text = "1200";
    text->fontSize = 48;
    text->alignment = engine::TextAlignment::Right;
    app.Frame(STEP);
    const auto& items = app.LastDrawList().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(app.GetRenderer().SpritePath(items[0].spriteId), "Sprites/coin");
    EXPECT_TRUE(items[0].grey);
    EXPECT_FLOAT_EQ(items[0].fillAmount, 1.0f) << "clamped to 0..1";
    EXPECT_EQ(items[0].fillMethod, engine::FillMethod::Radial360);
    EXPECT_EQ(items[0].fillOrigin, 2);
    EXPECT_FALSE(items[0].fillClockwise);
    EXPECT_EQ(items[1].kind, DrawKind::Text);
    // The item points at the component's own string, so it must not be used once the Text is gone,
    // and it would show later edits.
    EXPECT_EQ(items[1].text, &text->text) << "the text is referenced, not copied";
    EXPECT_EQ(items[1].fontSize, 48);
    EXPECT_EQ(items[1].alignment, engine::TextAlignment::Right);
    // Text items have no sprite and carry -1, the same id as an image without one.
    EXPECT_EQ(items[1].spriteId, -1);
}

TEST_F(RenderTest, SpritePathsAreInternedOnce) {
    engine::Renderer& r = app.GetRenderer();
    const int coin = r.InternSprite("Sprites/coin");
    const int star = r.InternSprite("Sprites/star");
    EXPECT_NE(coin, star);
    // Joined at run time, so the path is a different string object and must be matched by content,
    // not by address.
    EXPECT_EQ(r.InternSprite(std::string("Sprites/") + "coin"), coin);
    EXPECT_EQ(r.SpritePath(star), "Sprites/star");
    // The empty path takes no id of its own. In the other direction, -1 and ids never handed out
    // give an empty path rather than an error.
    EXPECT_EQ(r.InternSprite(""), -1);
    EXPECT_EQ(r.SpritePath(-1), "");
    EXPECT_EQ(r.SpritePath(999), "");

    AddPixelCamera(app, "Cam");
    auto* image = Sprite(app.SceneRoot(), "N")->GetComponent<Image>();
    EXPECT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(app.LastDrawList().items[0].spriteId, -1) << "no sprite: a plain colour";
    // The image was already drawn without a sprite; its id has to follow the field at the next
    // frame and be the one interned above.
    image->sprite = "Sprites/star";
    app.Frame(STEP);
    EXPECT_EQ(app.LastDrawList().items[0].spriteId, star);
}

TEST_F(RenderTest, ImageAndTextFieldsReadFromData) {
    Node* n = app.SceneRoot().AddChild("N");
    auto* image = n->AddComponent<Image>();
    auto* text = n->AddComponent<Text>();
    // DescribeFields names each field, and the reader fills those present in this object.
    testing_support::JsonFields imageData(nlohmann::json{{"sprite", "Sprites/bar"},
                                                         {"color", {0.5, 0.25, 1, 0.75}},
                                                         {"fillAmount", 0.3},
                                                         {"fillMethod", "Vertical"},
                                                         {"fillOrigin", 1},
                                                         {"grey", true}});
    image->DescribeFields(imageData);
    EXPECT_EQ(image->sprite, "Sprites/bar");
    // These parts are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(image->color, (engine::Color{0.5f, 0.25f, 1, 0.75f}));
    EXPECT_FLOAT_EQ(image->fillAmount, 0.3f);
    EXPECT_EQ(image->fillMethod, engine::FillMethod::Vertical);
    EXPECT_EQ(image->fillOrigin, 1);
    EXPECT_TRUE(image->grey);
    EXPECT_EQ(app.GetRenderer().SpritePath(image->SpriteId(app.GetRenderer())), "Sprites/bar");

    testing_support::JsonFields textData(
        nlohmann::json{{"text", "Best"}, {"fontSize", 40}, {"alignment", "Left"}});
    text->DescribeFields(textData);
    EXPECT_EQ(text->text, "Best");
    EXPECT_EQ(text->fontSize, 40);
    EXPECT_EQ(text->alignment, engine::TextAlignment::Left);

    // Absent fields keep their values; a misspelt name says what it expected.
    testing_support::JsonFields nothing(nlohmann::json::object());
    image->DescribeFields(nothing);
    EXPECT_EQ(image->fillMethod, engine::FillMethod::Vertical);
    // "Radial" is no method's name, though Radial360 is; names have to match in full.
    testing_support::JsonFields badMethod(nlohmann::json{{"fillMethod", "Radial"}});
    EXPECT_THROW(image->DescribeFields(badMethod), std::invalid_argument);
    testing_support::JsonFields badAlign(nlohmann::json{{"alignment", "Middle"}});
    EXPECT_THROW(text->DescribeFields(badAlign), std::invalid_argument);
}

// A nine-slice image carries its border to the draw list as texels and as
// shares of its rectangle, the corners as wide on every panel it is put on.
TEST_F(RenderTest, ASlicedImageDrawsItsBorderAtItsScaleOnAnyRectangle) {
    AddPixelCamera(app, "Cam");
    struct Case {
        const char* name;
        // Shares are border texels times the scale, divided by the rectangle's side.
        Vec2 size;
        float scale;
        engine::SliceBorder shares;
    };
    // A border of 20 texels left and right, 10 below and 30 above.
    for (const Case& c : {
             // 20 / 200 gives 0.1 at left and right, 10 / 100 gives 0.1 below and 30 / 100 gives
             // 0.3 above. At scale 0.5 in the next case all four halve. In the last, 10 + 30 units
             // do not fit in 20, so they shrink in proportion to 0.25 and 0.75, while the sides
             // stay at 0.1.
             Case{"a wide panel", {200, 100}, 1, {0.1f, 0.1f, 0.1f, 0.3f}},
             Case{"painted at twice its size", {200, 100}, 0.5f, {0.05f, 0.05f, 0.05f, 0.15f}},
             // 40 units of border across 20: each side keeps its part of the rectangle.
             Case{"too narrow for both sides", {20, 100}, 1, {0.5f, 0.1f, 0.5f, 0.3f}},
             Case{"too low for both", {200, 20}, 1, {0.1f, 0.25f, 0.1f, 0.75f}},
         }) {
        SCOPED_TRACE(c.name);
        Node* n = AddRect(app.SceneRoot(), "Panel", {100, 100}, c.size);
        auto* image = n->AddComponent<Image>();
        image->sprite = "Sprites/panel";
        image->slice = {20, 10, 20, 30};
        image->sliceScale = c.scale;
        app.Frame(STEP);
        const DrawItem& item = app.LastDrawList().items.at(0);
        // Texels describe the cut in the sprite, so neither scale nor rectangle changes them.
        EXPECT_EQ(item.sliceTexels, (engine::SliceBorder{20, 10, 20, 30}));
        EXPECT_NEAR(item.sliceShares.left, c.shares.left, 1e-5);
        EXPECT_NEAR(item.sliceShares.bottom, c.shares.bottom, 1e-5);
        EXPECT_NEAR(item.sliceShares.right, c.shares.right, 1e-5);
        EXPECT_NEAR(item.sliceShares.top, c.shares.top, 1e-5);
        // The panel must be gone before the next case, which reads item 0 again; the frame after
        // it carries out the removal.
        n->Destroy();
        app.Frame(STEP);
    }
    // Not sliced: nothing to cut.
    Node* plain = Sprite(app.SceneRoot(), "Plain");
    (void)plain;
    app.Frame(STEP);
    EXPECT_FALSE(app.LastDrawList().items.at(0).sliceShares.Any());
}

TEST_F(RenderTest, SliceFieldsReadFromDataAndBadBordersAreNamed) {
    auto* image = app.SceneRoot().AddChild("N")->AddComponent<Image>();
    testing_support::JsonFields data(
        nlohmann::json{{"slice", {56, 60, 56, 56}}, {"sliceScale", 0.5}});
    image->DescribeFields(data);
    EXPECT_EQ(image->slice, (std::vector<float>{56, 60, 56, 56}));
    EXPECT_FLOAT_EQ(image->sliceScale, 0.5f);
    // Three sides instead of four, a negative side, and a scale of zero.
    for (const nlohmann::json& bad :
         {nlohmann::json{{"slice", {4, 4, 4}}}, nlohmann::json{{"slice", {4, -1, 4, 4}}},
          nlohmann::json{{"sliceScale", 0}}}) {
        SCOPED_TRACE(bad.dump());
        // A new image per case, so values read before a fault cannot affect the next one.
        auto* fresh = app.SceneRoot().AddChild("Bad")->AddComponent<Image>();
        testing_support::JsonFields fields(bad);
        try {
            fresh->DescribeFields(fields);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // Searching for "slice" also matches "sliceScale", so one check serves both fields.
            EXPECT_NE(std::string(e.what()).find("slice"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
