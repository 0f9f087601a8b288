#pragma once

#include "engine/core/Behaviour.h"

namespace Tessaroo {

class LoadingBar;

// The first scene: reads the tuning tables, starts the services, runs the
// start-up steps one a frame (player data first, the scene load last) and
// then brings "Game" in behind the progress bar.
class LoadingScene : public engine::Behaviour {
public:
    static constexpr const char* NEXT_SCENE = "Game";
    static constexpr int LOW_MEMORY_MEGABYTES = 1024;
    static constexpr int STEP_COUNT = 12;

    // Scene wiring.
    LoadingBar* loadingBarfsfg = nullptr;

    // 60 frames a second with more than 1024 MB of memory, else 30.
    static int TargetFrameRate(int memoryMegabytes);
    // What this device should run at; the frame pacer is the backend's.
    int FrameRate() const { return _targetFrameRate; }
    // Steps run so far, 0 to STEP_COUNT.
    int StepsDone() const { return _stepsDone; }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void RunStep(int step);
    void InitUserData();
    void SetVersionFlags();
    void StartAttribution();
    void InitGameService();
    void InitRemoteConfig();
    void LoadNextScene();

    int _targetFrameRate = 60;
    int _stepsDone = 0;
};

}  // namespace Tessaroo
