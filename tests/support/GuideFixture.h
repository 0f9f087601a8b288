#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "game/shell/GameComponents.h"
#include "game/tutorial/GuideManager.h"
#include "game/tutorial/GuideMask.h"
#include "game/tutorial/IGuideRound.h"

namespace guidetest {

// RunFor divides by this and rounds to the nearest whole frame, so half a second is 30 frames even
// if the division lands slightly off 30.
constexpr double STEP = 1.0 / 60;

// Records when the driver asked for a layout, and what step was loaded then.
class FakeRound : public Tessaroo::IGuideRound {
public:
    struct Layout {
        double time;
        int step;
        std::string boardInfo;
    };

    // The guide is held as a reference to the fixture's pointer, which is still null when this
    // runs; reading through it later sees the value the fixture's constructor body assigns.
    FakeRound(engine::App& app, Tessaroo::GuideManager*& guide) : _app(app), _guide(guide) {}

    // Step and board info are copied at the moment of the call, so later progress of the guide
    // does not alter earlier entries.
    void LoadBoardAndBlockByGuide() override {
        layouts.push_back({_app.GetClock().Time(), _guide->CurStep(), _guide->GetBoardInfoCur()});
    }

    std::vector<Layout> layouts;

private:
    engine::App& _app;
    Tessaroo::GuideManager*& _guide;
};

// The shipped driver prefab in an empty scene, on the virtual clock.
class GuideScene : public ::testing::Test {
protected:
    static std::unique_ptr<engine::App> MakeApp() {
        engine::AppConfig config;
        config.resourceDir = TESSAROO_RESOURCE_DIR;
        return std::make_unique<engine::App>(config);
    }

    GuideScene() {
        engine::RegisterEngineComponents(app->Registry());
        Tessaroo::RegisterGameComponents(app->Registry());
        // Instantiating comes after both registrations because the prefab's components are created
        // from the registered types.
        root = engine::Instantiate(*app, "Prefabs/GuideManager", nullptr);
        guide = root->GetComponent<Tessaroo::GuideManager>();
        mask = root->GetComponentInChildren<Tessaroo::GuideMask>();
        guide->SetRound(&round);
    }

    engine::Node* Child(const std::string& path) const {
        // A wrong path is recorded as a failure naming it, but the test carries on and null is
        // returned.
        engine::Node* node = root->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    engine::Node* Finger() const { return Child("guideMask/finger"); }
    engine::Node* Ripple() const { return Child("guideMask/finger/lightCircle"); }
    engine::Node* FingerImage() const { return Child("guideMask/finger/imageFinger"); }
    std::string FingerSprite() const {
        return FingerImage()->GetComponent<engine::Image>()->sprite;
    }
    bool Shown(const std::string& path) const { return Child(path)->ActiveInHierarchy(); }

    double Now() const { return app->GetClock().Time(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app->Frame(STEP);
    }
    // Whole frames: the clock lands on `seconds` after the current time.
    void RunFor(double seconds) { Frames(static_cast<int>(std::lround(seconds / STEP))); }

    // Members are initialised in this order: app has to come before round, whose initialiser
    // dereferences it.
    std::unique_ptr<engine::App> app = MakeApp();
    engine::Node* root = nullptr;
    Tessaroo::GuideManager* guide = nullptr;
    Tessaroo::GuideMask* mask = nullptr;
    FakeRound round{*app, guide};
};

}  // namespace guidetest
