/*
 * Checks that a paid purchase is granted exactly once, even when the store delivers it twice,
 * holds it back, or the process is killed halfway. A Launch is one run of the game on a data
 * folder, and a second Launch on the same folder acts as a restart. ObservedService sits between
 * the simulated store and the Purchaser, so a test can record or hold back a delivery on its way
 * to the game. Tests that need to see start-up deliveries set that hook after building the Launch
 * and before calling Init. The last tests check the purchase record, the product list and the
 * settings on their own.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/resources/EngineComponents.h"
#include "engine/store/KeyValueStore.h"
#include "game/playerdata/UserData.h"
#include "game/services/PurchaseOverlay.h"
#include "game/services/PurchaseRecord.h"
#include "game/services/PurchaseSettings.h"
#include "game/services/Purchaser.h"
#include "game/services/SimulatedPurchaseService.h"
#include "game/util/DataError.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTaps.h"

namespace {

namespace fs = std::filesystem;
using Tessaroo::ListedProduct;
using Tessaroo::PurchaseDelivery;
using Tessaroo::PurchaseFailure;
using Tessaroo::PurchaseListener;
using Tessaroo::PurchaseProcessing;
using Tessaroo::Purchaser;
using Tessaroo::PurchaseService;
using Tessaroo::SimulatedPurchaseService;

constexpr double STEP = 1.0 / 60;
// Balance a new folder starts with. Expected totals are written as this plus the grants, so a
// double grant shows up as a wrong sum.
constexpr int START_GOLD = 300;

// The store as the game meets it, with a hook into the purchase callback:
// what reaches the game can be looked at, held back or doubled.
class ObservedService : public PurchaseService, private PurchaseListener {
public:
    // Takes ownership of the simulated store; Inner lends it out for the tests to steer.
    explicit ObservedService(std::unique_ptr<SimulatedPurchaseService> inner)
        : _inner(std::move(inner)) {}

    std::function<bool(const PurchaseDelivery&)> beforeDelivery;  // false holds it back
    SimulatedPurchaseService& Inner() { return *_inner; }

    // Hands itself to the store as the listener, so callbacks pass through here before they reach
    // the game. _game is set first, so that a callback arriving during Initialize already finds
    // it.
    void Initialize(const std::vector<std::string>& ids, PurchaseListener* game) override {
        _game = game;
        _inner->Initialize(ids, this);
    }
    bool IsInitialized() const override { return _inner->IsInitialized(); }
    bool IsAvailable(const std::string& id) const override { return _inner->IsAvailable(id); }
    std::string PriceOf(const std::string& id) const override { return _inner->PriceOf(id); }
    void Purchase(const std::string& id) override { _inner->Purchase(id); }

private:
    void OnInitialized(const std::vector<ListedProduct>& products) override {
        _game->OnInitialized(products);
    }
    void OnInitializeFailed(const std::string& reason) override {
        _game->OnInitializeFailed(reason);
    }
    // Without a hook, or when the hook returns true, the game's own answer goes back to the store.
    // A held delivery is answered Pending, so the store does not count it as finished and the game
    // never learns of it.
    PurchaseProcessing ProcessPurchase(const PurchaseDelivery& delivery) override {
        if (beforeDelivery && !beforeDelivery(delivery)) return PurchaseProcessing::Pending;
        return _game->ProcessPurchase(delivery);
    }
    void OnPurchaseFailed(const std::string& id, PurchaseFailure failure) override {
        _game->OnPurchaseFailed(id, failure);
    }

    std::unique_ptr<SimulatedPurchaseService> _inner;
    // Borrowed from the caller of Initialize and not owned; the other callbacks use it without a
    // check, so Initialize has to come first.
    PurchaseListener* _game = nullptr;
};

// One launch of the game on a data folder: the player's store, the store's
// ledger beside it, and the purchase controller initialised as at start-up.
struct Launch {
    engine::App app;
    ObservedService* service = nullptr;
    std::vector<int> shown;  // products the shop was told about

    // Static because it runs in the initialiser list, before the members of Launch exist.
    static engine::AppConfig Config(const fs::path& folder) {
        engine::AppConfig config;
        config.resourceDir = TESSAROO_RESOURCE_DIR;
        config.dataFolder = folder;
        return config;
    }

    // The store file is opened before the user data is initialised from it. Gold is seeded only if
    // the key is missing, so a later launch on the same folder keeps the balance the earlier one
    // saved. The ledger lies in the same folder, which is how unfinished purchases survive a
    // restart.
    explicit Launch(const fs::path& folder) : app(Config(folder)) {
        app.Store().Open(folder / "store.db");
        if (!app.Store().HasKey("Gold")) app.Store().SetInt("Gold", START_GOLD);
        Data().Init();
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::PurchaseSettings settings;
        settings.latencySeconds = 1.0;
        auto inner = std::make_unique<SimulatedPurchaseService>(
            app, settings, folder / SimulatedPurchaseService::LEDGER_FILE);
        auto observed = std::make_unique<ObservedService>(std::move(inner));
        // The pointer has to be taken before the move, after which the Purchaser owns the service.
        service = observed.get();
        Buyer().Start(std::move(observed), {});
    }
    // Kept apart from the constructor so a test can install beforeDelivery first. Purchases left
    // over from an earlier run arrive during this call or its two frames.
    void Init() {
        Buyer().Init([this](int product) { shown.push_back(product); });
        Frames(2);
    }

    Purchaser& Buyer() { return app.Extension<Purchaser>(); }
    Tessaroo::UserData& Data() { return app.Extension<Tessaroo::UserData>(); }
    // This is the simulated shop; app.Store() is the key-value store with the player's data.
    SimulatedPurchaseService& Store() { return service->Inner(); }
    // Counts the recorded transactions, which shows a double grant independently of the coin
    // balance.
    int Granted() { return Tessaroo::PurchaseRecord(app.Store()).Count(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.Frame(STEP);
    }
    void Tap(const char* operation) { testsupport::TapOperation(app, operation, STEP); }
    // Product `index` bought and confirmed, then the store's latency.
    void Buy(int index) {
        // One frame passes after the request before the buy button is tapped. The 61 frames are
        // about 1.017 s, just over the 1.0 s latency, so the answer has arrived when this returns.
        Buyer().BuyConsumable(index);
        Frames(1);
        Tap(Tessaroo::PurchaseOverlay::BUY_OPERATION);
        Frames(61);
    }
};

TEST(PurchaserTest, APurchaseHeldAtStartUpIsGrantedOnceThoughDeliveredTwice) {
    testsupport::TempFolder folder;
    {
        // Charged, then left pending: nothing granted in this run.
        Launch first(folder.Path());
        first.Init();
        // Set before buying, so the charge goes through but the store holds the purchase as
        // unfinished in its ledger.
        first.Store().SetOutcome(Tessaroo::PurchaseOutcome::Pending);
        first.Buy(1);
        EXPECT_EQ(first.Data().Gold(), START_GOLD);
        EXPECT_EQ(first.Store().Unfinished().size(), 1u);
        EXPECT_TRUE(first.shown.empty());
    }
    std::vector<std::string> deliveries;
    Launch next(folder.Path());
    // Records the delivery and lets it through, so the game handles it as usual.
    next.service->beforeDelivery = [&](const PurchaseDelivery& d) {
        deliveries.push_back(d.transactionId);
        return true;
    };
    next.Init();
    // The store lists it with its receipt and delivers it through the callback as well.
    ASSERT_EQ(deliveries.size(), 1u);
    // 300 + 5000 = 5300. Granting both the listed receipt and the callback would give 10300.
    EXPECT_EQ(next.Data().Gold(), START_GOLD + 5000);
    EXPECT_TRUE(next.Data().HasPay());
    EXPECT_EQ(next.Granted(), 1);
    EXPECT_EQ(next.shown, std::vector<int>{1});
    EXPECT_TRUE(next.Store().Unfinished().empty());
}

TEST(PurchaserTest, AGrantedTransactionDeliveredAgainIsFinishedWithoutAGrant) {
    testsupport::TempFolder folder;
    std::vector<PurchaseDelivery> delivered;
    {
        Launch first(folder.Path());
        first.Init();
        // Keeps the delivery in a vector outside this block, so the same transaction can be
        // replayed in this run and in the next.
        first.service->beforeDelivery = [&](const PurchaseDelivery& d) {
            delivered.push_back(d);
            return true;
        };
        first.Buy(0);
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(first.Data().Gold(), START_GOLD + 1000);
        // The same transaction again in this run, as a store may repeat a callback.
        PurchaseListener& game = first.Buyer();
        // Called directly on the Purchaser, past the hook. The answer must be Complete although
        // nothing is granted, since Pending would leave the store with a purchase it never gets to
        // finish.
        EXPECT_EQ(game.ProcessPurchase(delivered[0]), PurchaseProcessing::Complete);
        EXPECT_EQ(first.Data().Gold(), START_GOLD + 1000);
        EXPECT_EQ(first.shown, std::vector<int>{0});
    }
    // And in the next run: the record is on disk with the coins.
    Launch next(folder.Path());
    next.Init();
    PurchaseListener& game = next.Buyer();
    EXPECT_EQ(game.ProcessPurchase(delivered[0]), PurchaseProcessing::Complete);
    EXPECT_EQ(next.Data().Gold(), START_GOLD + 1000);
    EXPECT_EQ(next.Granted(), 1);
    // A new transaction of the same product is a new grant.
    next.Buy(0);
    // The check goes by transaction and not by product: buying product 0 again adds another 1000,
    // giving 2300 and two records.
    EXPECT_EQ(next.Data().Gold(), START_GOLD + 2000);
    EXPECT_EQ(next.Granted(), 2);
}

// The child buys a pack and stops at a point of the delivery; it is killed
// there, and the next launch must end with the pack granted exactly once.
enum class KillPoint { DeliveredNotGranted, GrantedNotFinished };

// Runs in the forked child and does not return. The child leaves through _exit, which skips
// destructors and exit handlers, so no orderly close can save data that a killed process would
// have lost.
void BuyAndWaitToBeKilled(const fs::path& folder, KillPoint point, int report) {
    Launch child(folder);
    auto stop = [report] {
        // The byte tells the parent that the kill point is reached. The child then sleeps until it
        // is killed, so the purchase cannot move on in the meantime.
        const char ready = 'k';
        if (write(report, &ready, 1) != 1) _exit(3);
        for (;;) pause();
    };
    if (point == KillPoint::DeliveredNotGranted) {
        // Stops before the game has seen the delivery: the player is charged and nothing is
        // granted yet.
        child.service->beforeDelivery = [&](const PurchaseDelivery&) {
            stop();
            return true;
        };
        child.Init();
    } else {
        // Stops in the callback that tells the shop about a granted product, before
        // ProcessPurchase can answer Complete. Launch::Init would install its own callback, so its
        // two frames are repeated here.
        child.Buyer().Init([&](int) { stop(); });
        child.Frames(2);
    }
    child.Buy(2);
    _exit(4);  // the delivery never came
}

TEST(PurchaserTest, AKillDuringTheDeliveryEndsWithThePackGrantedOnceAfterRestart) {
    for (KillPoint point : {KillPoint::DeliveredNotGranted, KillPoint::GrantedNotFinished}) {
        SCOPED_TRACE(point == KillPoint::DeliveredNotGranted ? "delivered, not granted"
                                                             : "granted, not finished");
        testsupport::TempFolder folder;
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            BuyAndWaitToBeKilled(folder.Path(), point, report[1]);
        }
        // The parent must give up its copy of the write end. Otherwise a child that exits early
        // would leave the read below waiting forever instead of returning 0.
        close(report[1]);
        char ready = 0;
        ASSERT_EQ(read(report[0], &ready, 1), 1);
        close(report[0]);
        // SIGKILL cannot be caught, so the child gets no chance to flush or clean up.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone before the same folder is opened again. The status check
        // then confirms that it died from the signal and did not exit by itself.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        {
            // Both kill points must end at 300 + 10000, with the coins coming either from a new
            // delivery or from the grant already on disk. The block closes this launch before the
            // next one opens the same files.
            Launch next(folder.Path());
            next.Init();
            EXPECT_EQ(next.Data().Gold(), START_GOLD + 10000);
            EXPECT_EQ(next.Granted(), 1);
            EXPECT_TRUE(next.Store().Unfinished().empty());
        }
        Launch after(folder.Path());
        after.Init();
        EXPECT_EQ(after.Data().Gold(), START_GOLD + 10000) << "and no more at the launch after";
    }
}

TEST(PurchaserTest, TransactionIdentifiersReachTheRecordOnlyAsValues) {
    engine::KeyValueStore store;
    testsupport::TempFolder folder;
    store.Open(folder.Path() / "store.db");
    Tessaroo::PurchaseRecord record(store);
    const std::string hostile = "x'); DROP TABLE store_purchases; --";
    ASSERT_TRUE(record.Add(hostile, "1000coins"));
    EXPECT_TRUE(record.Has(hostile));
    // "x" is the part before the quote, so it would be found if the quote had ended the value
    // early.
    EXPECT_FALSE(record.Has("x"));
    EXPECT_FALSE(record.Add(hostile, "1000coins")) << "one row per transaction";
    // Flushing, closing and reopening makes the last check read the identifier from the file and
    // not from memory.
    store.Flush();
    store.Close();
    store.Open(folder.Path() / "store.db");
    EXPECT_TRUE(Tessaroo::PurchaseRecord(store).Has(hostile));
}

TEST(PurchaserTest, ProductsOutsideTheListAreNeitherBoughtNorGranted) {
    EXPECT_EQ(Purchaser::IndexOf("50000coins"), 3);
    EXPECT_EQ(Purchaser::IndexOf("noad"), 4);
    EXPECT_EQ(Purchaser::IndexOf("1000000coins"), std::nullopt);
    testsupport::TempFolder folder;
    Launch launch(folder.Path());
    launch.Init();
    PurchaseListener& game = launch.Buyer();
    // An unknown product is answered Pending, so the store does not finish a purchase for which
    // the player got nothing.
    EXPECT_EQ(game.ProcessPurchase({"1000000coins", "SIM.x.1"}), PurchaseProcessing::Pending);
    EXPECT_EQ(launch.Data().Gold(), START_GOLD);
    // An index outside the list has to be dropped before the store is asked, so no purchase screen
    // appears.
    launch.Buyer().BuyConsumable(7);
    launch.Frames(1);
    EXPECT_FALSE(launch.Store().Overlay().IsShowing());
}

TEST(PurchaserTest, SettingsReadTheListingAndRefuseBadValues) {
    const auto settings = Tessaroo::PurchaseSettings::FromJson(
        nlohmann::json::parse(R"({"purchases": {"latencySeconds": 2, "outcome": "pending",
            "products": {"noad": {"title": "Remove Ads", "price": "$2.99"}}}})"),
        "settings.json");
    EXPECT_EQ(settings.latencySeconds, 2);
    EXPECT_EQ(settings.outcome, Tessaroo::PurchaseOutcome::Pending);
    EXPECT_EQ(settings.products.at("noad").price, "$2.99");
    // In order: an unknown outcome, a negative latency, a product without a price, and an array
    // where the products object belongs. Each must raise DataError and not fall back to a default.
    for (const char* bad :
         {R"({"purchases": {"outcome": "refunded"}})", R"({"purchases": {"latencySeconds": -1}})",
          R"({"purchases": {"products": {"noad": {"title": "x"}}}})",
          R"({"purchases": {"products": []}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(
            Tessaroo::PurchaseSettings::FromJson(nlohmann::json::parse(bad), "settings.json"),
            Tessaroo::DataError);
    }
}

}  // namespace
