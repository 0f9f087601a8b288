/*
 * Shows the shop and turns clicks into purchases or a rewarded video. Start subscribes once to the
 * purchase controller, while each Open reads the balance, prices and ad state again, because the
 * view is cached. Purchases are granted by the controller before OnBuySuccess runs, so this code
 * only displays them; the video's reward, in contrast, is granted here. Callbacks that can outlive
 * the view check its node's life token first.
 */
#include "game/services/ShopView.h"

#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/rewards/CoinAnimation.h"
#include "game/rewards/TipView.h"
#include "game/round/GameScene.h"
#include "game/round/PopupEvents.h"
#include "game/services/AdsManager.h"
#include "game/services/Purchaser.h"
#include "game/shell/HomeScene.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"
#include "game/util/WoodUitl.h"

namespace Tessaroo {

ShopView::ShopView() {
    for (int i = 0; i < ITEM_COUNT; ++i) {
        // The index is captured by value, so each handler keeps its own item number.
        Bind("OnItemClick" + std::to_string(i), [this, i] { OnItemClick(i); });
    }
    Bind("Close", [this] { Close(); });
    Bind("AfterPanelIn", [this] { AfterPanelIn(); });
    Bind("AfterPanelOut", [this] { AfterPanelOut(); });
}

void ShopView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("txtGold", txtGold);
    fields.Wire("goNoAD1", goNoAD1);
    fields.Wire("goNoAD2", goNoAD2);
    fields.Wire("goLookADBtn", goLookADBtn);
    fields.Wire("txtLookADTime", txtLookADTime);
    fields.Wire("goGoldIcon", goGoldIcon);
    // Item 0 is the video and has no price, so txtPrices[0] stays null.
    for (int i = 1; i < ITEM_COUNT; ++i) {
        fields.Wire("txtPrice" + std::to_string(i), txtPrices[i]);
    }
}

void ShopView::Start() {
    // The view is cached: this runs once for it, and the newest shop is the
    // one the purchase controller reports to.
    std::weak_ptr<void> life = GetNode()->LifeToken();
    Purchaser& purchaser = GetApp().Extension<Purchaser>();
    purchaser.Init([this, life](int num) {
        if (!life.expired()) OnBuySuccess(num);
    });
    purchaser.SetOnBuyFailed([this, life](int, PurchaseFailure failure) {
        if (!life.expired()) OnBuyFailed(failure);
    });
}

void ShopView::OnDestroy() {
    Unsubscribe();
}

void ShopView::Open(int from) {
    engine::App& app = GetApp();
    BaseView::Open();
    if (txtGold) txtGold->text = std::to_string(app.Extension<UserData>().Gold());
    RefreshVideoItem();
    RefreshRemoveADNodes();
    RefreshPrices();
    AdsManager& ads = app.Extension<AdsManager>();
    ads.RequestRewardBasedVideo();
    fromType = from;
    // The view can be opened again while still subscribed; the check prevents a second handler.
    // Zero means not subscribed.
    if (!_adLoadedHandler) _adLoadedHandler = ads.AddOnAdLoaded([this] { RefreshVideoItem(); });
    if (!ads.IsDisenable()) {
        PutPopupEvent(app, "rv", "rv_request", PLACEMENT);
        if (ads.IsRewardVideoLoaded()) PutPopupEvent(app, "rv", "rv_request_success", PLACEMENT);
    }
}

void ShopView::RefreshVideoItem() {
    // Next tween update, once the frame that asked has settled.
    engine::App& app = GetApp();
    app.Tweens().Sequence(GetNode())->AppendCallback([this] {
        // The view may have been hidden between the request and this update.
        if (!GetNode()->ActiveInHierarchy()) return;
        // The button follows the ad state read now, not the one at the time of the request: with
        // no video loaded it is greyed and clicks are ignored.
        canADClick = GetApp().Extension<AdsManager>().IsRewardVideoLoaded();
        if (goLookADBtn) goLookADBtn->SetActive(true);
        if (txtLookADTime) txtLookADTime->text.clear();
        WoodUitl::GreyShow(goLookADBtn, !canADClick);
    });
}

void ShopView::RefreshRemoveADNodes() {
    const bool removed = GetApp().Extension<UserData>().HasRemoveAD();
    // Exactly one of the two nodes is active, depending on whether the removal is owned.
    if (goNoAD1) goNoAD1->SetActive(removed);
    if (goNoAD2) goNoAD2->SetActive(!removed);
}

void ShopView::RefreshPrices() {
    // A shop opened before start-up reached the store (a round started on its own) still lists
    // prices.
    Purchaser& purchaser = GetApp().Extension<Purchaser>();
    // Creates the service if needed but does not initialise purchasing; listing prices needs only
    // the service.
    purchaser.Start();
    const PurchaseService* service = purchaser.Service();
    for (int i = 1; i < ITEM_COUNT; ++i) {
        if (!txtPrices[i]) continue;
        // Items are numbered one above the products: txtPrices[1] shows "1000coins" at product
        // index 0, and txtPrices[5] shows "noad" at index 4.
        const std::string price =
            service ? service->PriceOf(std::string(Purchaser::productIds[i - 1])) : "";
        // An empty price leaves the text as it was.
        if (!price.empty()) txtPrices[i]->text = price;
    }
}

void ShopView::OnItemClick(int index) {
    engine::App& app = GetApp();
    ServiceLog::Standard(app).Error("OnItemClick>>>" + std::to_string(index));
    if (index == 0) {
        if (!canADClick) return;
        // Cleared before the video is requested, so a second click does nothing until
        // RefreshVideoItem finds a video loaded.
        canADClick = false;
        WoodUitl::GreyShow(goLookADBtn, true);
        std::weak_ptr<void> life = GetNode()->LifeToken();
        app.Extension<AdsManager>().ShowRewardVideo(
            [this, life] {
                if (!life.expired()) OnVideoSuccess();
            },
            nullptr);
        PutPopupEvent(app, "rv", "rv_click", PLACEMENT);
        return;
    }
    // Items 1 to 5 become products 0 to 4. Larger numbers stop here, and BuyConsumable rejects
    // negative ones.
    if (index < ITEM_COUNT) app.Extension<Purchaser>().BuyConsumable(index - 1);
}

void ShopView::OnVideoSuccess() {
    engine::App& app = GetApp();
    RefreshVideoItem();
    // During a round the rotate goes to the round itself; otherwise it is added to the count in
    // the player's data.
    if (GameScene* round = GameScene::instance(app)) {
        round->AddRotate(1);
    } else {
        UserData& data = app.Extension<UserData>();
        data.SetProRotate(data.ProRotate() + 1);
    }
    // The reason for opening decides the reported place: 2 gives "0_rotate", 1 gives "0_coin" and
    // anything else "0_home".
    const char* location = fromType == 2 ? "0_rotate" : fromType == 1 ? "0_coin" : "0_home";
    PutPopupEvent(app, "iap", "success_product_location", location);
    PutPopupEvent(app, "rv", "rv_show_success", PLACEMENT);
}

void ShopView::OnBuySuccess(int num) {
    // The controller passes a product index, not an item number. Index 1 gives 5000 and the coin
    // animation; index 4 gives 0, which means the ad removal.
    const int coins = Purchaser::productIdCoins[num];
    if (coins != 0) {
        PlayAniFlyGold(coins);
        return;
    }
    RefreshRemoveADNodes();
    TipView::ShowTip(GetApp(), REMOVED_TIP, TipView::Middle);
}

void ShopView::OnBuyFailed(PurchaseFailure failure) {
    const char* tip = failure == PurchaseFailure::UserCancelled ? CANCELLED_TIP
                      : failure == PurchaseFailure::Pending     ? PENDING_TIP
                                                                : FAILED_TIP;
    TipView::ShowTip(GetApp(), tip, TipView::Middle);
}

void ShopView::PlayAniFlyGold(int /*gold*/) {
    engine::App& app = GetApp();
    // The coins are already kept; what remains is showing them arrive.
    if (!GetNode()->ActiveInHierarchy()) {
        ShowGoldGranted();
        return;
    }
    const Float3 from = app.Extension<WoodConfig>().COIN_START_POS_DEFAULT;
    if (goGoldIcon) {
        CoinAnimation::Play(app, CoinAnimation::TYPE_COIN, {from.x, from.y, from.z},
                            goGoldIcon->WorldPosition(), FLYING_COINS);
    }
    // Five pulses start at 1.2, 1.31, 1.42, 1.53 and 1.64 seconds. The first also starts the
    // balance update, so the number changes as the icon begins to react. Passing the node ties the
    // delayed calls to it.
    for (int i = 0; i < GOLD_PULSES; ++i) {
        app.Tweens().DelayedCall(
            static_cast<float>(GOLD_PULSE_START + i * GOLD_PULSE_STEP),
            [this, i] {
                PulseGoldIcon();
                if (i == 0) ShowGoldGranted();
            },
            GetNode());
    }
}

void ShopView::ShowGoldGranted() {
    engine::App& app = GetApp();
    // Adding nothing counts the scene's balance (and the shop's) up to the stored one.
    if (HomeScene* home = HomeScene::Instance(app)) {
        home->AddGold(0, txtGold);
    } else if (GameScene* round = GameScene::instance(app)) {
        round->AddGold(0, txtGold);
    } else if (txtGold) {
        txtGold->text = std::to_string(app.Extension<UserData>().Gold());
    }
}

void ShopView::PulseGoldIcon() {
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::GetGold);
    if (!goGoldIcon) return;
    // A local copy lets the completion callback work without capturing the view.
    engine::Node* icon = goGoldIcon;
    app.Tweens()
        .Scale(icon, engine::Vec3{1.1f, 1.1f, 1.0f}, GOLD_PULSE_SECONDS)
        ->SetEase(engine::Ease::InOutBack)
        .OnComplete([icon] {
            // Restores the normal size at the end. A pulse lasts 0.1 seconds and the next starts
            // 0.11 after it, so each begins from full rest.
            icon->localScale = {1, 1, 1};
        });
}

void ShopView::Unsubscribe() {
    // Repeated calls are harmless: closing and then destroying the view removes the handler once,
    // since the identifier is zeroed below.
    if (_adLoadedHandler) GetApp().Extension<AdsManager>().RemoveOnAdLoaded(_adLoadedHandler);
    _adLoadedHandler = 0;
}

void ShopView::Close() {
    // A closed shop stops listening for loaded ads; the next Open subscribes again.
    Unsubscribe();
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    BaseView::Close();
}

void ShopView::AfterPanelOut() {
    BaseView::Close();
}

}  // namespace Tessaroo
