/*
 * Checks how a UIManager creates, lists, reuses, evicts and destroys popups, with an App advanced
 * by hand in fixed 0.05 s frames. A request goes through ShowView, which loads the type's template
 * and hands the still hidden view to a callback; the callback's Show counts the entry and calls
 * Open, which activates the node and starts the scale tween. Close then either hides the view or
 * destroys it, depending on isCache. Destroyed nodes go on the next frame, so tests watch them
 * through LifeToken rather than through raw pointers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/BaseView.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIPaths.h"

namespace {

using Tessaroo::BaseView;
using Tessaroo::UIManager;
using Tessaroo::UIType;

// The frame counts in the tests are written for this step: 4 frames make the 0.2 s of the opening
// tween, 2 frames its middle. Changing it means recounting them.
constexpr double STEP = 0.05;

// A popup with an entry operation, the way real popups fill themselves and
// then open; it counts its wake-ups so a recreated view shows up.
class TestPopup : public BaseView {
public:
    int awakeCount = 0;
    int entryCount = 0;
    // Counts before opening, so a second Show on a view that is already up still raises entryCount
    // even though Open then leaves the running tween alone.
    void Show() {
        ++entryCount;
        Open();
    }

protected:
    void Awake() override { ++awakeCount; }
};

engine::AppConfig ViewsConfig() {
    engine::AppConfig config;
    // The tests depend on what this folder holds: no template for CircleView, and a QuitView
    // template whose view is not a TestPopup.
    config.resourceDir = std::filesystem::path(TESSAROO_TEST_DATA_DIR) / "views";
    return config;
}

struct ViewManagerTest : ::testing::Test {
    // googletest builds a new fixture for each test, so each one starts with its own app and an
    // empty view list. The manager below is a component inside this app's node tree and must not
    // be used beyond it.
    engine::App app{ViewsConfig()};
    UIManager* manager = nullptr;

    void SetUp() override {
        Tessaroo::RegisterShellComponents(app.Registry());
        // Registered before the first ShowView, because a template's components are found by their
        // registered name when the template is built.
        app.Registry().RegisterOnce<TestPopup>("TestPopup");
        engine::Node* ui = app.SceneRoot().AddChild("UI");
        // New views are expected to stretch to this size; the creation test compares a view's
        // width with the 720 set here.
        ui->size = {720, 1280};
        manager = ui->AddComponent<UIManager>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.Frame(STEP);
    }

    // Requests the view and runs frames until its callback has run; the
    // callback shows it unless told not to.
    TestPopup* OpenView(UIType type, bool isCache, bool show = true) {
        // Written by the callback through a reference, so the callback has to run before this
        // method returns. It stays null when no view came, which callers check with ASSERT_NE.
        TestPopup* opened = nullptr;
        manager->ShowView<TestPopup>(
            type,
            [&opened, show](TestPopup& view) {
                opened = &view;
                if (show) view.Show();
            },
            isCache);
        // A listed view needs one frame and a new one two, so three leave one spare. Stopping as
        // soon as the callback has run matters to the tween tests, which count their frames from
        // the moment of Show.
        for (int i = 0; i < 3 && !opened; ++i) app.Frame(STEP);
        return opened;
    }

    std::vector<UIType> ListedTypes() {
        // Keeps the order of the manager's list, oldest view first. Bringing a view to the top
        // does not move it in this list.
        std::vector<UIType> types;
        for (BaseView* view : manager->LoadViewList()) types.push_back(view->uiType);
        return types;
    }
};

TEST(ViewPathTest, EveryTypeHasItsTemplatePath) {
    struct Case {
        UIType type;
        const char* name;
        const char* path;
    };
    // Type name and template name differ in two rows, DateView with ChallengeDateView and
    // FeedbackView with FeedBackView, so a path cannot be built from the type's name.
    const std::vector<Case> cases = {
        {UIType::ShopView, "ShopView", "Prefabs/ShopView"},
        {UIType::DateView, "DateView", "Prefabs/ChallengeDateView"},
        {UIType::SettingView, "SettingView", "Prefabs/SettingView"},
        {UIType::RateView, "RateView", "Prefabs/RateView"},
        {UIType::FeedbackView, "FeedbackView", "Prefabs/FeedBackView"},
        {UIType::ThxView, "ThxView", "Prefabs/ThxView"},
        {UIType::QuitView, "QuitView", "Prefabs/QuitView"},
        {UIType::TrophyCompleteView, "TrophyCompleteView", "Prefabs/TrophyCompleteView"},
        {UIType::GameOverView, "GameOverView", "Prefabs/GameOverView"},
        {UIType::ReviveView, "ReviveView", "Prefabs/ReviveView"},
        {UIType::NewReviveView, "NewReviveView", "Prefabs/NewReviveView"},
        {UIType::CircleView, "CircleView", "Prefabs/CircleView"},
        {UIType::GameOverChallengeView, "GameOverChallengeView", "Prefabs/GameOverChallengeView"},
        {UIType::TrophyRecordView, "TrophyRecordView", "Prefabs/TrophyRecordView"},
        {UIType::UpdateRewardView, "UpdateRewardView", "Prefabs/UpdateRewardView"},
        {UIType::TaskView, "TaskView", "Prefabs/TaskView"},
        {UIType::AchieveView, "AchieveView", "Prefabs/AchieveView"},
        {UIType::TipView, "TipView", "Prefabs/TipView"},
        {UIType::TaskTipView, "TaskTipView", "Prefabs/TaskTipView"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tessaroo::UITypeName(c.type), c.name);
        EXPECT_EQ(Tessaroo::UIPath(c.type), std::string_view(c.path)) << c.name;
    }
    // Pins the value of the last type in the table. The next test relies on it by taking 19 as the
    // first value without a path.
    EXPECT_EQ(static_cast<int>(cases.back().type), 18);
}

TEST_F(ViewManagerTest, TypeWithoutPathIsReportedByName) {
    // One past the last type; the ShowView call below covers the other side with -1. Both have to
    // be turned away by a lookup that yields no path, and the log then carries the bare number.
    const auto unknown = static_cast<UIType>(19);
    // Capturing starts ahead of the two requests, so that both messages end up in the text read
    // below.
    app.Extension<engine::Log>().Capture();
    EXPECT_FALSE(manager->GetUIPath(unknown).has_value());
    bool called = false;
    manager->ShowView<TestPopup>(UIType(-1), [&called](TestPopup&) { called = true; });
    // One frame more than a successful new view needs, so a callback that was merely late would
    // still be noticed.
    Frames(3);
    const std::string err = app.Extension<engine::Log>().Captured();
    EXPECT_NE(err.find("you should set the path of >>>19"), std::string::npos) << err;
    EXPECT_NE(err.find("you should set the path of >>>-1"), std::string::npos) << err;
    EXPECT_FALSE(called);
    EXPECT_TRUE(manager->LoadViewList().empty());
}

TEST_F(ViewManagerTest, NewViewIsCreatedHiddenOnTheSecondFrame) {
    TestPopup* seen = nullptr;
    // These start values are the opposite of what the callback should store, so a value that was
    // not written fails its check.
    bool wasActive = true;
    UIType seenType = UIType::ShopView;
    bool seenCache = true;
    manager->ShowView<TestPopup>(
        UIType::RateView,
        [&](TestPopup& view) {
            seen = &view;
            wasActive = view.GetNode()->ActiveSelf();
            seenType = view.uiType;
            seenCache = view.isCache;
        },
        false);
    // The first frame is spent on the template, and the callback comes on the second. Code that
    // calls ShowView therefore cannot use the view right after the call.
    app.Frame(STEP);
    EXPECT_EQ(seen, nullptr) << "the template loads over a frame";
    app.Frame(STEP);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(wasActive);
    EXPECT_EQ(seenType, UIType::RateView);
    EXPECT_FALSE(seenCache);
    // The node has been inactive since it was built, which holds Awake back until Show activates
    // it. The count of 1 at the end of the test is the other half of this rule.
    EXPECT_EQ(seen->awakeCount, 0) << "none of its code runs before its entry operation";
    EXPECT_EQ(seen->GetNode()->Parent(), manager->GetNode());
    EXPECT_EQ(seen->GetNode()->size.x, 720) << "fills the manager's area";
    EXPECT_EQ(seen->GetNode()->localScale.x, 1);

    // The callback above did not call Show, and the manager does not open a view by itself however
    // many frames go by.
    Frames(3);
    EXPECT_FALSE(seen->GetNode()->ActiveSelf()) << "without an entry call it stays hidden";
    seen->Show();
    EXPECT_TRUE(seen->GetNode()->ActiveSelf());
    EXPECT_EQ(seen->awakeCount, 1);
}

TEST_F(ViewManagerTest, CachedViewIsReusedAndBroughtToTheTop) {
    TestPopup* settings = OpenView(UIType::SettingView, true);
    ASSERT_NE(settings, nullptr);
    TestPopup* shop = OpenView(UIType::ShopView, true);
    ASSERT_NE(shop, nullptr);
    EXPECT_GT(shop->GetNode()->SiblingIndex(), settings->GetNode()->SiblingIndex());

    // Opened with isCache true, so Close hides the node but leaves the view in the list, where
    // GetUI still finds it.
    settings->Close();
    Frames(2);
    EXPECT_FALSE(settings->GetNode()->ActiveSelf());
    EXPECT_EQ(manager->GetUI(UIType::SettingView), settings) << "a hidden view is still found";
    EXPECT_EQ(manager->GetUI(UIType::ShopView), shop) << "and so is a shown one";

    // The listed view comes back on the very next frame, callback and all.
    TestPopup* again = nullptr;
    manager->ShowView<TestPopup>(UIType::SettingView, [&again](TestPopup& view) {
        again = &view;
        view.Show();
    });
    // One frame is enough here because a listed view needs no template load.
    app.Frame(STEP);
    ASSERT_EQ(again, settings);
    // Two entries with one Awake show that the same instance came back instead of a new copy.
    EXPECT_EQ(settings->entryCount, 2);
    EXPECT_EQ(settings->awakeCount, 1);
    EXPECT_TRUE(settings->GetNode()->ActiveSelf());
    EXPECT_GT(settings->GetNode()->SiblingIndex(), shop->GetNode()->SiblingIndex());
    // Reuse changes the drawing order but not the list order. The age that decides about eviction
    // is thus the time of creation, not of last use.
    EXPECT_EQ(ListedTypes(), (std::vector<UIType>{UIType::SettingView, UIType::ShopView}));

    // A shown view asked for again is brought up and refreshed too.
    EXPECT_EQ(OpenView(UIType::ShopView, true), shop);
    EXPECT_EQ(shop->entryCount, 2);
    EXPECT_GT(shop->GetNode()->SiblingIndex(), settings->GetNode()->SiblingIndex());
}

TEST_F(ViewManagerTest, NonCachedViewIsDestroyedOnCloseAndMadeAnew) {
    TestPopup* first = OpenView(UIType::RateView, false);
    ASSERT_NE(first, nullptr);
    // Watches the node without keeping it alive. After the next frame the pointer in `first` must
    // no longer be followed, but the token can still be asked.
    const std::weak_ptr<void> firstLife = first->GetNode()->LifeToken();
    first->Close();
    EXPECT_TRUE(manager->LoadViewList().empty()) << "unlisted at once";
    // Close takes the view off the list at once, while the node itself goes during this frame.
    app.Frame(STEP);
    EXPECT_TRUE(firstLife.expired());

    TestPopup* second = OpenView(UIType::RateView, false);
    ASSERT_NE(second, nullptr);
    // The counter tells a new instance apart where comparing pointers could not, since a new
    // object may be given the old one's address.
    EXPECT_EQ(second->awakeCount, 1) << "a fresh instance from the template";
    EXPECT_EQ(manager->LoadViewList(), std::vector<BaseView*>{second});
}

TEST_F(ViewManagerTest, OnlyTheOldestHiddenViewIsEvicted) {
    struct Case {
        const char* name;
        bool firstShown, secondShown;
        std::vector<UIType> listedAfter;
    };
    // SettingView is opened first and is thus the oldest. Only its state counts: in "oldest shown"
    // the hidden ShopView stays although it could be spared, and in "both hidden" just one view
    // goes.
    const std::vector<Case> cases = {
        {"oldest hidden", false, true, {UIType::ShopView, UIType::RateView}},
        {"both hidden", false, false, {UIType::ShopView, UIType::RateView}},
        {"oldest shown", true, false, {UIType::SettingView, UIType::ShopView, UIType::RateView}},
        {"both shown", true, true, {UIType::SettingView, UIType::ShopView, UIType::RateView}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own app, so its list starts empty and views of an earlier case cannot
        // count towards the limit.
        engine::App caseApp{ViewsConfig()};
        caseApp.Registry().RegisterOnce<TestPopup>("TestPopup");
        auto* caseManager = caseApp.SceneRoot().AddChild("UI")->AddComponent<UIManager>();
        auto open = [&](UIType type) {
            TestPopup* made = nullptr;
            // No cache argument is passed. The cases need the default to be a cached view, as a
            // closed one has to stay listed until it is evicted.
            caseManager->ShowView<TestPopup>(type, [&made](TestPopup& v) {
                made = &v;
                v.Show();
            });
            for (int i = 0; i < 3 && !made; ++i) caseApp.Frame(STEP);
            return made;
        };
        TestPopup* settings = open(UIType::SettingView);
        TestPopup* shop = open(UIType::ShopView);
        ASSERT_TRUE(settings && shop);
        const std::weak_ptr<void> settingsLife = settings->GetNode()->LifeToken();
        if (!c.firstShown) settings->Close();
        if (!c.secondShown) shop->Close();
        // The third view is what triggers the check for eviction. With the oldest hidden the list
        // goes from two to two, with the oldest shown from two to three.
        ASSERT_NE(open(UIType::RateView), nullptr);
        // Gives the evicted node the frame it needs to be destroyed before its token is checked.
        caseApp.Frame(STEP);

        std::vector<UIType> listed;
        for (BaseView* view : caseManager->LoadViewList()) listed.push_back(view->uiType);
        EXPECT_EQ(listed, c.listedAfter);
        EXPECT_EQ(settingsLife.expired(), !c.firstShown);
    }
}

TEST_F(ViewManagerTest, ListGrowsPastThreeWhileTheOldestIsShown) {
    ASSERT_NE(OpenView(UIType::SettingView, true), nullptr);
    for (UIType type : {UIType::ShopView, UIType::RateView, UIType::ThxView}) {
        TestPopup* view = OpenView(type, true);
        ASSERT_NE(view, nullptr);
        view->Close();
    }
    // SettingView is shown and at the head of the list, so it blocks eviction: one shown view plus
    // three closed ones make 4.
    EXPECT_EQ(manager->LoadViewList().size(), 4u);
    // Once the oldest is hidden one open evicts exactly one view.
    manager->GetUI(UIType::SettingView)->Close();
    // The list still has 4 entries, as SettingView leaves and GameOverView joins. The other hidden
    // views stay, so a list that grew long does not shrink back in one go.
    ASSERT_NE(OpenView(UIType::GameOverView, true), nullptr);
    EXPECT_EQ(ListedTypes(), (std::vector<UIType>{UIType::ShopView, UIType::RateView,
                                                  UIType::ThxView, UIType::GameOverView}));
}

TEST_F(ViewManagerTest, OpenScalesThePanelUpOverTwoTenthsOfASecond) {
    TestPopup* view = OpenView(UIType::SettingView, true);
    ASSERT_NE(view, nullptr);
    engine::Node* panel = view->aniNode;
    ASSERT_NE(panel, nullptr);
    // Read in the same frame that ran Show, before the tween has moved. Just x and y grow from
    // 0.3; z is 1 from the start.
    EXPECT_FLOAT_EQ(panel->localScale.x, 0.3f);
    EXPECT_FLOAT_EQ(panel->localScale.z, 1.0f);
    Frames(3);  // 0.15 s
    // The bounds say only that the tween is under way, so its easing can change without breaking
    // the test.
    EXPECT_GT(panel->localScale.x, 0.3f);
    EXPECT_LT(panel->localScale.x, 1.0f);
    Frames(1);  // 0.2 s
    EXPECT_FLOAT_EQ(panel->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(panel->localScale.y, 1.0f);
}

TEST_F(ViewManagerTest, OpenOnAShownViewLeavesItsTweenAlone) {
    TestPopup* view = OpenView(UIType::SettingView, true);
    ASSERT_NE(view, nullptr);
    Frames(2);  // 0.1 s
    const float midway = view->aniNode->localScale.x;
    view->Show();
    // No frame has passed since Show, so the scale must match exactly; a restarted tween would
    // have put it back to 0.3.
    EXPECT_EQ(view->aniNode->localScale.x, midway);
    Frames(2);  // 0.2 s from the first open, as if nothing happened
    EXPECT_FLOAT_EQ(view->aniNode->localScale.x, 1.0f);
}

TEST_F(ViewManagerTest, CloseStopsTheTweenWhereItStandsAndReopenStartsOver) {
    TestPopup* view = OpenView(UIType::SettingView, true);
    ASSERT_NE(view, nullptr);
    Frames(2);
    const float stopped = view->aniNode->localScale.x;
    // Makes sure the tween was caught halfway. Had it already finished, the comparison after Close
    // would pass without proving that Close stops it.
    ASSERT_GT(stopped, 0.3f);
    ASSERT_LT(stopped, 1.0f);
    view->Close();
    // Long enough for the whole tween, so one that kept running would have reached 1.
    Frames(4);
    EXPECT_EQ(view->aniNode->localScale.x, stopped);
    view->Show();
    // Reopening begins at 0.3 again and takes the full 0.2 s, instead of going on from the scale
    // where Close left it.
    EXPECT_FLOAT_EQ(view->aniNode->localScale.x, 0.3f);
    Frames(4);
    EXPECT_FLOAT_EQ(view->aniNode->localScale.x, 1.0f);
}

TEST_F(ViewManagerTest, MissingTemplateIsReportedWithItsPath) {
    bool called = false;
    app.Extension<engine::Log>().Capture();
    // CircleView does have a path, unlike the unknown types above, so the request gets as far as
    // loading and fails there.
    manager->ShowView<TestPopup>(UIType::CircleView, [&called](TestPopup&) { called = true; });
    Frames(3);
    const std::string err = app.Extension<engine::Log>().Captured();
    EXPECT_FALSE(called);
    EXPECT_NE(err.find("Prefabs/CircleView"), std::string::npos) << err;
    // The failure is kept in the manager's own list as well as in the log, one entry for the one
    // request.
    ASSERT_EQ(manager->Problems().size(), 1u);
    EXPECT_NE(manager->Problems()[0].find("Prefabs/CircleView"), std::string::npos);
    EXPECT_TRUE(manager->LoadViewList().empty());
    EXPECT_NE(OpenView(UIType::SettingView, true), nullptr) << "the manager carries on";
}

TEST_F(ViewManagerTest, TemplateOfAnotherClassIsReportedAndDropped) {
    bool called = false;
    app.Extension<engine::Log>().Capture();
    manager->ShowView<TestPopup>(UIType::QuitView, [&called](TestPopup&) { called = true; });
    Frames(3);
    const std::string err = app.Extension<engine::Log>().Captured();
    EXPECT_FALSE(called);
    EXPECT_NE(err.find("Prefabs/QuitView"), std::string::npos) << err;
    EXPECT_TRUE(manager->LoadViewList().empty());
    // The view built from the template is removed again, so a refused request leaves no hidden
    // child under the manager.
    EXPECT_EQ(manager->GetNode()->ChildCount(), 0u);

    BaseView* quit = nullptr;
    // The same template is accepted once the requested class fits it, which shows that the class
    // and not the template was the cause above.
    manager->ShowView<BaseView>(UIType::QuitView, [&quit](BaseView& v) { quit = &v; });
    Frames(2);
    ASSERT_NE(quit, nullptr) << "the plain base view serves as its class";
}

TEST_F(ViewManagerTest, ClearDestroysEveryListedView) {
    TestPopup* settings = OpenView(UIType::SettingView, true);
    TestPopup* rate = OpenView(UIType::RateView, false);
    ASSERT_TRUE(settings && rate);
    // One view is now hidden and cached, the other shown and not cached, so clearing is tested on
    // both kinds.
    settings->Close();
    const std::weak_ptr<void> lives[] = {settings->GetNode()->LifeToken(),
                                         rate->GetNode()->LifeToken()};
    UIManager::ClearCurrent(app);
    // The list is empty right after the call; the nodes follow in the next frame.
    EXPECT_TRUE(manager->LoadViewList().empty());
    app.Frame(STEP);
    for (const auto& life : lives) EXPECT_TRUE(life.expired());
    EXPECT_EQ(manager->GetNode()->ChildCount(), 0u);
}

TEST(ViewSceneChangeTest, NoViewSurvivesASceneChange) {
    engine::App app{ViewsConfig()};
    Tessaroo::RegisterShellComponents(app.Registry());
    app.Registry().RegisterOnce<TestPopup>("TestPopup");
    app.Scenes().LoadScene("Home");
    // LoadScene takes effect during a frame, so the manager can be looked up only after this one.
    app.Frame(STEP);
    UIManager* home = UIManager::Instance(app);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetNode(), app.FindNode("Canvas"));
    EXPECT_EQ(app.Scenes().ActiveSceneName(), "Home");

    TestPopup* shop = nullptr;
    home->ShowView<TestPopup>(UIType::ShopView, [&shop](TestPopup& v) { shop = &v; });
    app.Frame(STEP);
    app.Frame(STEP);
    ASSERT_NE(shop, nullptr);
    shop->Show();
    // Leaves a hidden, cached view behind, the kind that a manager would otherwise hold on to for
    // reuse.
    shop->Close();
    const std::weak_ptr<void> shopLife = shop->GetNode()->LifeToken();

    // What the scene loader does: empty the manager, then switch.
    UIManager::ClearCurrent(app);
    EXPECT_TRUE(home->LoadViewList().empty());
    app.Scenes().LoadScene("Game");
    app.Frame(STEP);
    EXPECT_TRUE(shopLife.expired());

    UIManager* game = UIManager::Instance(app);
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game, home);
    EXPECT_EQ(app.Scenes().ActiveSceneName(), "Game");
    EXPECT_EQ(game->GetNode(), app.FindNode("Canvas"));
    EXPECT_TRUE(game->LoadViewList().empty());
    EXPECT_EQ(game->GetUI(UIType::ShopView), nullptr) << "the cached shop is gone";
}

TEST(ViewSceneChangeTest, CloseWithoutAManagerStillDestroysTheView) {
    engine::App app{ViewsConfig()};
    app.Registry().RegisterOnce<TestPopup>("TestPopup");
    // No node carries a UIManager in this app, so Close has no list to take the view from and must
    // destroy it all the same.
    EXPECT_EQ(UIManager::Instance(app), nullptr);
    auto* view = app.SceneRoot().AddChild("Loose")->AddComponent<TestPopup>();
    // Set by hand because the view was attached directly and did not pass through ShowView, which
    // sets it elsewhere.
    view->isCache = false;
    const std::weak_ptr<void> life = view->GetNode()->LifeToken();
    view->Close();
    app.Frame(STEP);
    EXPECT_TRUE(life.expired());
}

}  // namespace
