/*
 * Lets the score counter and the praise run against a round made of plain fields. A test sets the
 * fields FakeRound answers from, runs frames through EffectsApp, and then reads the clock times
 * and points that were recorded. EffectsApp builds the app, registers the components and gives the
 * round its app pointer, which the timed records need.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/EngineComponents.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/round/IScoreRound.h"
#include "game/shell/GameComponents.h"
#include "game/util/SoundSink.h"

namespace scorefx {

constexpr double STEP = 1.0 / 60;

// Records what the score counter and the praise ask of the round.
class FakeRound : public Tessaroo::IScoreRound {
public:
    Tessaroo::WoodConfig::GameType type = Tessaroo::WoodConfig::GameType::Default;
    bool guide = false;
    bool gotBest = false;
    // One entry for each call, so the size tells how often it was asked and the values tell when.
    std::vector<double> newRecordAniAt;  // clock times of PlayNewRecordAni
    bool playChallengeAni = false;
    std::vector<double> challengeCelebrateAt;  // clock times of PlayChallengeSuccessAni
    std::vector<double> closeDoorAt;
    std::vector<double> resultAt;
    engine::Node* crown = nullptr;
    std::vector<int> points;
    engine::Text* bestText = nullptr;
    engine::Node* scoreNode = nullptr;
    // Null until EffectsApp sets it. A round used alone needs it before any method that reads the
    // clock.
    engine::App* app = nullptr;

    Tessaroo::WoodConfig::GameType GetGameType() const override { return type; }
    bool NeedShowGuide() const override { return guide; }
    // Turns false once SetGotBest has been called, so the answer follows what the counter did
    // earlier in the same test.
    bool NeedShowRecordBest() const override { return !gotBest; }
    void SetGotBest() override { gotBest = true; }
    void PlayNewRecordAni() override { newRecordAniAt.push_back(app->GetClock().Time()); }
    void SetPlayChallengeAni(bool playing) override { playChallengeAni = playing; }
    void PlayChallengeSuccessAni() override { challengeCelebrateAt.push_back(Now()); }
    void CloseDoor() override { closeDoorAt.push_back(Now()); }
    void ShowChallengeResult() override { resultAt.push_back(Now()); }
    engine::Node* ChallengeCrown() override { return crown; }
    double Now() const { return app->GetClock().Time(); }
    engine::Text* BestScoreText() override { return bestText; }
    engine::Node* ActiveScoreNode() override { return scoreNode; }
    void AddPointProgress(int score) override { points.push_back(score); }
};

inline engine::AppConfig EffectsConfig() {
    engine::AppConfig config;
    config.resourceDir = TESSAROO_RESOURCE_DIR;
    return config;
}

// A bare app on the virtual clock with the game's components registered.
class EffectsApp {
public:
    EffectsApp() : app(EffectsConfig()) {
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterGameComponents(app.Registry());
        // Set in the constructor, before a test can run a frame in which the round is asked for
        // the time.
        round.app = &app;
    }

    // RunUntil takes a moment on this clock and RunFor a length of time. At 2.0, RunFor(0.5) runs
    // to 2.5, which is 30 frames; a time already past runs none.
    double Now() { return app.GetClock().Time(); }
    void RunUntil(double time) {
        while (Now() < time - 1e-9) app.Frame(STEP);
    }
    void RunFor(double seconds) { RunUntil(Now() + seconds); }
    Tessaroo::SoundSink& Sounds() { return app.Extension<Tessaroo::SoundSink>(); }
    Tessaroo::UserData& Data() { return app.Extension<Tessaroo::UserData>(); }

    engine::App app;
    FakeRound round;
};

}  // namespace scorefx
