/*
 * Plays through the shop in a ShopWorld: the tests open the view from the home screen or a round,
 * tap items and the store's sheet, and check coins, saved values, tips, ads and sent events. Time
 * moves as a test runs frames, so the waits stand for something the next check needs, such as an
 * opening, the store's delay or an ad load. A purchase goes from the item tap through the overlay
 * to the store's answer, and the grant follows from there.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/Button.h"
#include "engine/render/Image.h"
#include "game/services/PurchaseOverlay.h"
#include "game/services/PurchaseRecord.h"
#include "game/services/ShopView.h"
#include "game/shell/HomeLinks.h"
#include "tests/support/ShopWorld.h"

namespace {

using shoptest::ShopWorld;
using shoptest::STEP;
using Tessaroo::PurchaseOutcome;
using Tessaroo::ShopView;
using Tessaroo::UIType;

const std::string HOME_SHOP = "Canvas/UI/ShopView/Panel/";
// Item numbers in node paths match those in the operations: Item5 is pressed with OnItemClick5.
const std::string NOAD = HOME_SHOP + "Items/Item5/";

// Gives null when the shop did not open, so callers check the result before using it.
ShopView* OpenFromHome(ShopWorld& world) {
    world.Enter("Home");
    world.Tap("OnShopClick");
    world.RunFor(0.3);
    return world.Shown<ShopView>(UIType::ShopView);
}

// Item `index` pressed, "Buy" on the store's sheet, and the store's answer.
void Buy(ShopWorld& world, int index) {
    world.Tap("OnItemClick" + std::to_string(index));
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(world.store->Overlay().IsAsking());
    world.Tap(Tessaroo::PurchaseOverlay::BUY_OPERATION);
    world.RunFor(1.0);
}

// Counts through a newly made PurchaseRecord over the app's store, so it sees what was saved and
// not what a running object holds.
int Granted(ShopWorld& world) {
    return Tessaroo::PurchaseRecord(world.app.Store()).Count();
}

struct ShopTest : ::testing::Test {
    ShopWorld world;
};

TEST_F(ShopTest, TheHomeScreensShopAndSpinButtonsAreOn) {
    world.Enter("Home");
    for (const char* name : {"btnShop", "btnCircle"}) {
        SCOPED_TRACE(name);
        auto* button = world.Node("Canvas/centerNode/Bottom/" + std::string(name))
                           ->GetComponent<engine::Button>();
        EXPECT_TRUE(button->interactable);
    }
}

TEST_F(ShopTest, FiftyThousandCoinsArriveExactlyWithHasPayAndTheirEvent) {
    world.StartAnalytics();
    ShopView* shop = OpenFromHome(world);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(world.TextOf(HOME_SHOP + "Balance/txtGold"), "300");
    EXPECT_EQ(world.TextOf(HOME_SHOP + "Items/Item4/btnBuy/txtPrice"), "$19.99");
    world.Tap("OnItemClick4");
    EXPECT_EQ(world.TextOf("PurchaseOverlay/Panel/Sheet/Title"), "50,000 Coins");
    EXPECT_EQ(world.TextOf("PurchaseOverlay/Panel/Sheet/Price"), "$19.99");
    world.Tap(Tessaroo::PurchaseOverlay::BUY_OPERATION);
    // Stops two steps short of the one-second answer; the next two steps bring the grant, 300 +
    // 50000 = 50300.
    world.RunFor(1.0 - 2 * STEP);
    EXPECT_EQ(world.Data().Gold(), 300) << "the store answers after its latency";
    world.RunFor(2 * STEP);
    // Kept (and on disk) at the grant; the balances count up when the coins land.
    EXPECT_EQ(world.Data().Gold(), 50300);
    EXPECT_TRUE(world.Data().HasPay());
    EXPECT_EQ(world.app.Store().GetInt("Gold"), 50300);
    EXPECT_EQ(Granted(world), 1);
    // The label still shows the old 300 here although the data already holds 50300. Half a second
    // later it has counted up, and so has the counter of the home screen behind it.
    world.RunFor(ShopView::GOLD_PULSE_START - 3 * STEP);
    EXPECT_EQ(world.TextOf(HOME_SHOP + "Balance/txtGold"), "300");
    world.RunFor(0.5);
    EXPECT_EQ(world.TextOf(HOME_SHOP + "Balance/txtGold"), "50300");
    EXPECT_EQ(world.TextOf("Canvas/centerNode/Top/goGold/txtGold"), "50300");
    const auto sent = world.Sent("coin_get");
    ASSERT_EQ(sent.size(), 1u);
    // json::array is needed because nlohmann would turn a bare list of name and value pairs into
    // an object.
    EXPECT_EQ(sent[0], nlohmann::json::array({{"type", "50000coins"}, {"value", "50000"}}));
    EXPECT_TRUE(world.store->Unfinished().empty()) << "the purchase was finished with the store";
}

TEST_F(ShopTest, TheAdRemovalSaysSoSwitchesItsNodesAndKeepsRewardedVideos) {
    ASSERT_NE(OpenFromHome(world), nullptr);
    world.RunFor(1.0);  // the banner and a rewarded video have loaded
    // Without a banner at this point, its absence after the purchase would prove nothing.
    ASSERT_TRUE(world.ads->Exists(Tessaroo::AdFormat::Banner));
    EXPECT_TRUE(world.Active(NOAD + "goNoAD2"));
    EXPECT_FALSE(world.Active(NOAD + "goNoAD1"));
    Buy(world, 5);
    world.app.Frame(STEP);
    world.app.Frame(STEP);
    EXPECT_TRUE(world.Data().HasRemoveAD());
    EXPECT_EQ(world.ShownTip(), ShopView::REMOVED_TIP);
    EXPECT_FALSE(world.Active(NOAD + "goNoAD2"));
    EXPECT_TRUE(world.Active(NOAD + "goNoAD1"));
    auto& manager = world.app.Extension<Tessaroo::AdsManager>();
    EXPECT_FALSE(world.ads->Exists(Tessaroo::AdFormat::Banner));
    EXPECT_FALSE(world.ads->Exists(Tessaroo::AdFormat::Interstitial));
    // Asks by hand, to show that the manager turns new requests down and has not merely dropped a
    // loaded ad.
    manager.RequestInterstitial();
    EXPECT_FALSE(manager.IsInterstitialRequesting());
    EXPECT_TRUE(manager.IsRewardVideoLoaded());
    EXPECT_EQ(world.Data().Gold(), 300);
    EXPECT_FALSE(world.Data().HasPay());
}

TEST(ShopPurchaseTest, APurchaseThatDoesNotGoThroughGrantsNothingAndSaysSo) {
    struct Case {
        const char* name;
        bool cancelOnSheet;
        PurchaseOutcome outcome;
        const char* tip;
        std::size_t owed;  // left with the store for the next start
    };
    // The first row sets the store to Success, so only the cancel on the sheet can stop the grant
    // there. A pending purchase grants nothing yet but stays unfinished with the store, hence the
    // 1.
    const Case cases[] = {
        {"cancelled on the sheet", true, PurchaseOutcome::Success, ShopView::CANCELLED_TIP, 0},
        {"cancelled by the store", false, PurchaseOutcome::Cancelled, ShopView::CANCELLED_TIP, 0},
        {"failed", false, PurchaseOutcome::Failed, ShopView::FAILED_TIP, 0},
        {"pending", false, PurchaseOutcome::Pending, ShopView::PENDING_TIP, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopWorld world;
        world.store->SetOutcome(c.outcome);
        ASSERT_NE(OpenFromHome(world), nullptr);
        world.Tap("OnItemClick1");
        world.Tap(c.cancelOnSheet ? Tessaroo::PurchaseOverlay::CANCEL_OPERATION
                                  : Tessaroo::PurchaseOverlay::BUY_OPERATION);
        world.RunFor(1.0);
        world.app.Frame(STEP);
        world.app.Frame(STEP);
        EXPECT_FALSE(world.store->Overlay().IsShowing());
        EXPECT_EQ(world.ShownTip(), c.tip);
        EXPECT_EQ(world.Data().Gold(), 300);
        EXPECT_FALSE(world.Data().HasPay());
        EXPECT_EQ(Granted(world), 0);
        EXPECT_EQ(world.store->Unfinished().size(), c.owed);
    }
}

TEST_F(ShopTest, TheVideoItemPressedTwiceQuicklyStartsOneVideoForOneRotate) {
    world.StartAnalytics();
    ShopView* shop = OpenFromHome(world);
    ASSERT_NE(shop, nullptr);
    world.RunFor(1.0);
    EXPECT_TRUE(shop->canADClick);
    world.Tap("OnItemClick0");
    EXPECT_FALSE(shop->canADClick);
    EXPECT_TRUE(world.ads->Overlay().IsShowing());
    // Goes straight to the view, past the input. The first press has already cleared canADClick,
    // and this press must not bring a second video or a second rotate.
    shop->OnItemClick(0);  // the second press, under the video
    world.RunFor(5.1);
    world.ads->Overlay().Close();
    world.RunFor(0.1);
    EXPECT_EQ(world.Data().ProRotate(), 1);
    EXPECT_EQ(world.app.Store().GetInt("ProRotate"), 1);
    EXPECT_EQ(world.Sent("rv").size(), 4u) << "request, success, one click, one show";
    // The ending tells where the shop was opened: home here, rotate when it came from the round's
    // rotate button.
    EXPECT_EQ(world.Sent("iap"), std::vector<nlohmann::json>{nlohmann::json::array(
                                     {{"success_product_location", "0_home"}})});
    // Greyed until the next video has loaded, then pressable again.
    EXPECT_FALSE(shop->canADClick);
    world.RunFor(1.1);
    EXPECT_TRUE(shop->canADClick);
}

TEST_F(ShopTest, ASecondOpeningIsTheSameViewWithTheBalanceReadAgain) {
    ShopView* first = OpenFromHome(world);
    ASSERT_NE(first, nullptr);
    world.Tap("Close");
    world.RunFor(0.3);
    EXPECT_EQ(world.Shown<ShopView>(UIType::ShopView), nullptr);
    // Added while the shop is closed, so 300 + 77 = 377 shows only if the opening reads the
    // balance again.
    world.Data().AddGold(77);
    world.Tap("OnShopClick");
    world.RunFor(0.3);
    EXPECT_EQ(world.Shown<ShopView>(UIType::ShopView), first);
    EXPECT_EQ(world.TextOf(HOME_SHOP + "Balance/txtGold"), "377");
}

TEST(ShopRoundTest, TheRoundsEntriesOpenTheShopAndItsVideoGoesThroughTheRoundsCounter) {
    ShopWorld world(50);
    world.StartAnalytics();
    world.Enter("Game");
    world.RunFor(1.5);
    // No rotate left and fewer than 100 coins: the rotate button opens the shop.
    world.Tap("OnRotateClick");
    world.RunFor(0.3);
    ShopView* shop = world.Shown<ShopView>(UIType::ShopView);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->fromType, 2);
    EXPECT_EQ(world.TextOf("Canvas/UI/ShopView/Panel/Balance/txtGold"), "50");
    world.RunFor(1.0);
    world.Tap("OnItemClick0");
    world.RunFor(5.1);
    world.ads->Overlay().Close();
    world.RunFor(0.1);
    EXPECT_EQ(world.Data().ProRotate(), 1);
    // The round's own label has to follow the reward while the shop is still open over it.
    EXPECT_EQ(world.TextOf("Canvas/centerNode/goRotatePanel/goRotateHave/Text"), "x 1");
    EXPECT_TRUE(world.Active("Canvas/centerNode/goRotatePanel/goRotateHave"));
    EXPECT_EQ(world.Sent("iap"), std::vector<nlohmann::json>{nlohmann::json::array(
                                     {{"success_product_location", "0_rotate"}})});
    world.Tap("Close");
    world.RunFor(0.3);
    world.Tap("OnShopClick");
    world.RunFor(0.3);
    ASSERT_EQ(world.Shown<ShopView>(UIType::ShopView), shop);
    // The view is reused, so fromType has to be set afresh on reopening: 2 came from the rotate
    // button, 1 comes from the shop button.
    EXPECT_EQ(shop->fromType, 1);
}

}  // namespace
