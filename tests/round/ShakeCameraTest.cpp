/*
 * Checks a camera shake and a box animation on a bare App that is stepped by hand. Enabling the
 * shake moves the viewport about until it switches itself off and restores the full rectangle. The
 * box plays its state once an Animator is wired to it.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "game/round/BoxAniCtr.h"
#include "game/round/ShakeCamera.h"

namespace {

constexpr double STEP = 1.0 / 60;

TEST(ShakeCameraTest, NudgesTheViewportForHalfASecondThenPutsItBack) {
    engine::App app{engine::AppConfig{}};
    engine::Node* node = app.SceneRoot().AddChild("MainCamera");
    auto* camera = node->AddComponent<engine::Camera>();
    auto* shake = node->AddComponent<Tessaroo::ShakeCamera>();
    // Switched off before the first frame, so that frame shows the untouched viewport.
    shake->SetEnabled(false);
    app.Frame(STEP);
    EXPECT_EQ(camera->viewport, (engine::Rect{0, 0, 1, 1}));

    shake->SetEnabled(true);
    std::set<std::pair<float, float>> offsets;
    int frames = 0;
    // The cap of 120 frames ends the loop if the shake never switches itself off.
    while (shake->Enabled() && frames < 120) {
        app.Frame(STEP);
        ++frames;
        const engine::Rect v = camera->viewport;
        EXPECT_EQ(v.w, 1);
        EXPECT_EQ(v.h, 1);
        // 0.005 × (3 r − 1) for r in 0..1.
        EXPECT_GE(v.x, -0.005f - 1e-6f);
        EXPECT_LE(v.x, 0.010f + 1e-6f);
        EXPECT_GE(v.y, -0.005f - 1e-6f);
        EXPECT_LE(v.y, 0.010f + 1e-6f);
        // The last frame is left out because the viewport is already back at zero by then.
        if (shake->Enabled()) offsets.insert({v.x, v.y});
    }
    EXPECT_EQ(frames, 30) << "0.5 s at 60 frames a second";
    // 45 moves a second is about every other frame at 60.
    EXPECT_GE(offsets.size(), 12u);
    // A move is due every 0.022 s but a frame lasts 0.017 s, so about 15 of the 30 frames bring a
    // new offset.
    EXPECT_LE(offsets.size(), 16u);
    EXPECT_EQ(camera->viewport, (engine::Rect{0, 0, 1, 1}));
    EXPECT_FALSE(shake->isshakeCamera);

    shake->SetEnabled(true);  // every enabling shakes again
    app.Frame(STEP);
    EXPECT_NE(camera->viewport, (engine::Rect{0, 0, 1, 1}));
}

TEST(BoxAniCtrTest, PlaysItsOneStateWhenItHasAnAnimator) {
    engine::App app{engine::AppConfig{}};
    engine::Node* node = app.SceneRoot().AddChild("Box");
    auto* box = node->AddComponent<Tessaroo::BoxAniCtr>();
    box->Play();  // without an animator: only a diagnostic line
    auto* animator = node->AddComponent<engine::Animator>();
    engine::AnimationClip clip;
    clip.name = "Take 001";
    clip.length = 1.0f;
    animator->AddClip(clip);
    box->animator = animator;
    // Calls Play by name through the node.
    EXPECT_TRUE(node->CallOperation("Play"));
    EXPECT_TRUE(animator->IsPlaying("Take 001"));
}

}  // namespace
