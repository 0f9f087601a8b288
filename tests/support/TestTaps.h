#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/App.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "game/services/AnalyticsServices.h"
#include "game/services/RemoteConfigCtr.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

// A real tap on the topmost active button calling the operation: down, a
// frame, up, a frame.
inline void TapOperation(engine::App& app, const std::string& operation, double step) {
    engine::Button* button = engine::Button::FindActiveByOperation(app, operation);
    ASSERT_NE(button, nullptr) << operation;
    const engine::Vec2 at = button->ScreenCenter();
    app.Input().PointerDown(0, at);
    app.Frame(step);
    app.Input().PointerUp(0, at);
    app.Frame(step);
}

// The analytics service up and known to work, so events go straight to the
// file with their parameters instead of waiting in the queue.
inline void StartWorkingAnalytics(engine::App& app, const std::filesystem::path& folder,
                                  double step) {
    WriteText(folder / Tessaroo::AnalyticsServices::REMOTE_CONFIG_FILE, "{}");
    auto& services = Tessaroo::AnalyticsServices::Create(app, folder);
    services.InitRemoteConfig();
    services.Check().CompleteNow();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!services.RemoteConfig().isAnalyticsOK() && std::chrono::steady_clock::now() < deadline)
        app.Frame(step);
    ASSERT_TRUE(services.RemoteConfig().isAnalyticsOK());
}

}  // namespace testsupport
