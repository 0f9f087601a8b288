/*
 * Checks how an orthographic camera maps screen pixels to world points and back, when the renderer
 * lists and picks cameras, and how camera fields are read from JSON. Each test gets a new App from
 * the fixture, which supplies the scene and the screen size that the expected pixel values rest
 * on. The mapping tests make their cameras through the fixture, while the renderer tests use a
 * support helper. Changes to enabled and active state are checked at once, but a destroyed node is
 * given a frame to go.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tests/support/JsonFields.h"
#include "tests/support/PixelCamera.h"

namespace {

using engine::App;
using engine::Camera;
using engine::Node;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// The frames run here let a Destroy take effect; no expected value depends on their length.
constexpr double STEP = 1.0 / 60;

struct CameraTest : ::testing::Test {
    App app{engine::AppConfig{}};

    // The viewport is given in fractions of the screen, so the default covers all of it.
    Camera* Make(float size, Vec3 position, Rect viewport = {0, 0, 1, 1}) {
        Node* n = app.SceneRoot().AddChild("Cam");
        n->localPosition = position;
        auto* camera = n->AddComponent<Camera>();
        camera->orthographicSize = size;
        camera->viewport = viewport;
        return camera;
    }
};

TEST_F(CameraTest, ConvertsBetweenScreenAndWorld) {
    struct Case {
        float size;
        Vec3 position;
        Rect viewport;
        Vec2 screen;
        Vec3 world;
    };
    // 720 x 1280: an orthographic size of 5 shows 10 units, 128 pixels each.
    const Case cases[] = {
        {5, {0, 0, 10}, {0, 0, 1, 1}, {360, 640}, {0, 0, 10}},
        {5, {0, 0, 10}, {0, 0, 1, 1}, {488, 384}, {1, -2, 10}},
        {5, {3, -4, 2}, {0, 0, 1, 1}, {360, 640}, {3, -4, 2}},
        {640, {360, 640, 0}, {0, 0, 1, 1}, {17, 1200}, {17, 1200, 0}},
        // The right half of the lower half: 64 pixels a unit, centred at (540, 320).
        {5, {0, 0, 0}, {0.5f, 0, 0.5f, 0.5f}, {540, 320}, {0, 0, 0}},
        {5, {0, 0, 0}, {0.5f, 0, 0.5f, 0.5f}, {604, 192}, {1, -2, 0}},
    };
    for (const Case& c : cases) {
        Camera* camera = Make(c.size, c.position, c.viewport);
        const Vec3 world = camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        EXPECT_NEAR(world.z, c.world.z, 1e-4f);
        const Vec2 back = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
        // Destroy plus one frame takes the camera out, so that cameras from earlier cases don't
        // pile up in the App they share.
        camera->GetNode()->Destroy();
        app.Frame(STEP);
    }
}

TEST_F(CameraTest, RoundTripsAnyPointAndAnyCamera) {
    Node* parent = app.SceneRoot().AddChild("Rig");
    parent->localPosition = {-7, 2.5f, 4};
    Camera* camera = Make(3.3f, {1.25f, -0.5f, 6}, {0.1f, 0.2f, 0.7f, 0.6f});
    // The centre expected below, (-5.75, 2), is -7 + 1.25 and 2.5 - 0.5. SetParent must therefore
    // keep the local position and let the world position change.
    camera->GetNode()->SetParent(parent);
    // The last point lies off the screen and others lie outside the viewport: the conversion must
    // carry on past the edges without clamping.
    for (Vec2 screen : {Vec2{0, 0}, Vec2{719, 1279}, Vec2{123.5f, 987.25f}, Vec2{-50, 2000}}) {
        const Vec3 world = camera->ScreenToWorldPoint(screen);
        const Vec2 back = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
    }
    // The view centre is the node's world position, parent included.
    const Vec2 centre = camera->WorldToScreenPoint({-5.75f, 2, 0});
    const Rect r = camera->PixelRect();
    EXPECT_NEAR(centre.x, r.x + r.w / 2, 1e-3f);
    EXPECT_NEAR(centre.y, r.y + r.h / 2, 1e-3f);
}

TEST_F(CameraTest, PixelRectFollowsViewportAndScreenSize) {
    Camera* camera = Make(5, {}, {0.25f, 0.5f, 0.5f, 0.5f});
    // On 720 x 1280 this is 0.25 * 720 = 180 and 0.5 * 1280 = 640 for the corner, with a size of
    // 360 x 640. The height of 640 over 10 units gives 64 pixels a unit.
    EXPECT_EQ(camera->PixelRect(), (Rect{180, 640, 360, 640}));
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 64);
    // The rectangle must follow at once, with no frame in between. The scale comes from the new
    // viewport height: 960 / 10 = 96.
    app.SetScreenSize(1080, 1920);
    EXPECT_EQ(camera->PixelRect(), (Rect{270, 960, 540, 960}));
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 96);
    // The world point under the viewport's centre does not move with the screen size.
    const Vec3 w = camera->ScreenToWorldPoint(Vec2{540, 1440});
    EXPECT_NEAR(w.x, 0, 1e-4f);
    EXPECT_NEAR(w.y, 0, 1e-4f);
}

TEST_F(CameraTest, DepthRunsDownTheViewAxis) {
    Camera* camera = Make(5, {2, 3, 10});
    // The third screen value is the distance in front of the camera: from z 10, a depth of 4 ends
    // at z 6.
    const Vec3 w = camera->ScreenToWorldPoint(Vec3{360, 640, 4});
    EXPECT_FLOAT_EQ(w.z, 6) << "looking down -z";
    EXPECT_FLOAT_EQ(camera->ViewDepth(w), 4);
    EXPECT_FLOAT_EQ(camera->ViewDepth({0, 0, 0}), 10);
    // Depth does not change where an orthographic point lands.
    const Vec2 s = camera->WorldToScreenPoint({3, 3, -100});
    EXPECT_FLOAT_EQ(s.x, 488);
    EXPECT_FLOAT_EQ(s.y, 640);
}

TEST_F(CameraTest, RegistersWhileEnabled) {
    engine::Renderer& renderer = app.GetRenderer();
    Camera* a = testing_support::AddPixelCamera(app, "A", 1);
    Camera* b = testing_support::AddPixelCamera(app, "B", 0);
    // Sorted by rising depth, not by order of creation: b has 0 and comes before a with 1, though
    // a was added first.
    EXPECT_EQ(renderer.Cameras(), (std::vector<Camera*>{b, a}));
    a->SetEnabled(false);
    EXPECT_EQ(renderer.Cameras(), (std::vector<Camera*>{b}));
    a->SetEnabled(true);
    // Switching off the node has the same effect on the list as disabling the component.
    b->GetNode()->SetActive(false);
    EXPECT_EQ(renderer.Cameras(), (std::vector<Camera*>{a}));
    b->GetNode()->SetActive(true);
    a->GetNode()->Destroy();
    app.Frame(STEP);
    EXPECT_EQ(renderer.Cameras(), (std::vector<Camera*>{b}));
    EXPECT_EQ(app.LastDrawList().cameras.size(), 1u);
}

TEST_F(CameraTest, CameraForIsTheHighestDepthDrawingTheLayer) {
    engine::Renderer& renderer = app.GetRenderer();
    Camera* world = testing_support::AddPixelCamera(app, "World", 0);
    Camera* ui = testing_support::AddPixelCamera(app, "Ui", 10);
    Camera* overlay = testing_support::AddPixelCamera(app, "Overlay", 20);
    // One bit per layer. Layer 5 is shared by world and ui, so depth has to decide between them,
    // while overlay has the highest depth but must lose wherever its mask lacks the layer.
    world->cullingMask = (1u << 0) | (1u << 5);
    ui->cullingMask = 1u << 5;
    overlay->cullingMask = 1u << 7;
    Node* n = app.SceneRoot().AddChild("N");
    EXPECT_EQ(renderer.CameraFor(*n), world);
    n->layer = 5;
    EXPECT_EQ(renderer.CameraFor(*n), ui);
    ui->SetEnabled(false);
    EXPECT_EQ(renderer.CameraFor(*n), world);
    n->layer = 3;
    // No mask has bit 3, so the answer is null and callers have to be ready for that.
    EXPECT_EQ(renderer.CameraFor(*n), nullptr);
}

TEST_F(CameraTest, FieldsReadFromData) {
    Camera* camera = Make(5, {});
    testing_support::JsonFields data(nlohmann::json{{"orthographicSize", 6.4},
                                                    {"depth", 3},
                                                    {"cullingMask", -1},
                                                    {"viewport", {0, 0.5, 1, 0.5}},
                                                    {"clearColor", {0.1, 0.2, 0.3, 1}},
                                                    {"clearsScreen", false}});
    camera->DescribeFields(data);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.4f);
    EXPECT_FLOAT_EQ(camera->depth, 3);
    // -1 in the data sets all 32 bits, a short way to write "draw each layer".
    EXPECT_EQ(camera->cullingMask, 0xFFFFFFFFu);
    EXPECT_EQ(camera->viewport, (Rect{0, 0.5f, 1, 0.5f}));
    EXPECT_EQ(camera->clearColor, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_FALSE(camera->clearsScreen);
    // The new mask replaces the old one and is not merged with it: only bit 10 is left, so layer 0
    // is no longer drawn.
    testing_support::JsonFields mask(nlohmann::json{{"cullingMask", 1 << 10}});
    camera->DescribeFields(mask);
    EXPECT_TRUE(camera->DrawsLayer(10));
    EXPECT_FALSE(camera->DrawsLayer(0));
    EXPECT_EQ(camera->viewport, (Rect{0, 0.5f, 1, 0.5f})) << "absent fields keep their values";
    // A rectangle needs four numbers; a shorter list must throw and not be filled up with
    // defaults.
    testing_support::JsonFields bad(nlohmann::json{{"viewport", {0, 0, 1}}});
    EXPECT_THROW(camera->DescribeFields(bad), std::invalid_argument);
}

}  // namespace
