/*
 * Opens the quit popup in a world set to the Home scene with no round linked, and taps its two
 * buttons. Confirming must save the player's data and request the quit; cancelling must hide the
 * popup and leave the app running.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/store/KeyValueStore.h"
#include "game/playerdata/UserData.h"
#include "game/shell/QuitView.h"
#include "game/util/SoundSink.h"
#include "tests/support/ShellWorld.h"

namespace {

using shelltest::ShellWorld;
using shelltest::WorldOptions;
using Tessaroo::AudioIndex;
using Tessaroo::QuitView;
using Tessaroo::UIType;

// The last argument asks for a cached popup, which is why a second call returns the same object.
QuitView* OpenQuit(ShellWorld& world) {
    return world.Open<QuitView>(
        UIType::QuitView, [](QuitView& view) { view.Open(); }, true);
}

WorldOptions AtHome() {
    WorldOptions options;
    options.scene = "Home";
    options.linkRound = false;
    return options;
}

TEST(QuitViewTest, YesFlushesThePlayersDataThenAsksTheAppToStop) {
    ShellWorld world(AtHome());
    QuitView* view = OpenQuit(world);
    ASSERT_NE(view, nullptr);
    world.data.SetGold(4321);  // written, not yet on disk
    EXPECT_FALSE(world.app.QuitRequested());
    world.Tap(view->GetNode(), "Panel/BtnConfirm");
    EXPECT_TRUE(world.app.QuitRequested());
    EXPECT_EQ(world.app.Extension<Tessaroo::SoundSink>().Count(AudioIndex::ClickBtn), 1);

    // Killed right after: what the popup flushed is on disk.
    const auto file = world.app.Store().File();
    world.app.Store().Abandon();
    // A second store on the same file sees what reached the disk, not what the first one held in
    // memory.
    engine::KeyValueStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("Gold"), 4321);
}

TEST(QuitViewTest, NoHidesThePopupForTheNextBackKey) {
    ShellWorld world(AtHome());
    QuitView* view = OpenQuit(world);
    ASSERT_NE(view, nullptr);
    world.Tap(view->GetNode(), "Panel/BtnCancel");
    EXPECT_FALSE(view->GetNode()->ActiveSelf());
    EXPECT_FALSE(world.app.QuitRequested());
    EXPECT_EQ(world.app.Extension<Tessaroo::SoundSink>().Count(AudioIndex::ClickBtn), 1);
    EXPECT_EQ(OpenQuit(world), view);
    EXPECT_TRUE(view->GetNode()->ActiveSelf());
}

}  // namespace
