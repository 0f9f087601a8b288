#pragma once

#include <array>

#include "game/services/PurchaseService.h"
#include "game/shell/BaseView.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// The shop popup: four coin packs and the ad removal through the purchase
// controller, and a free rotate power-up for a rewarded video. Opened from
// the home screen (fromType 0), the round's shop button (1) or a turn the
// player cannot pay (2); always cached, so a second opening shows the same
// view with the balance read again.
class ShopView : public BaseView {
public:
    static constexpr int ITEM_COUNT = 6;  // 0 the video, 1 to 5 the products
    static constexpr double GOLD_PULSE_START = 1.2;
    static constexpr double GOLD_PULSE_STEP = 0.11;
    static constexpr int GOLD_PULSES = 5;
    static constexpr int FLYING_COINS = 4;
    static constexpr float GOLD_PULSE_SECONDS = 0.1f;
    static constexpr const char* REMOVED_TIP = "Ads removed. Enjoy.";
    static constexpr const char* CANCELLED_TIP = "Purchase cancelled. Nothing was charged.";
    static constexpr const char* FAILED_TIP = "Purchase failed. Nothing was charged.";
    static constexpr const char* PENDING_TIP =
        "Purchase pending. It arrives when the store confirms it.";
    static constexpr const char* PLACEMENT = "shop_rotate";

    engine::Text* txtGold = nullptr;
    engine::Node* goNoAD1 = nullptr;  // shown when the ad removal is owned
    engine::Node* goNoAD2 = nullptr;  // the removal offer
    engine::Node* goLookADBtn = nullptr;
    engine::Text* txtLookADTime = nullptr;
    engine::Node* goGoldIcon = nullptr;
    // The store's price of products 1 to 5, shown on their items; may be absent.
    std::array<engine::Text*, ITEM_COUNT> txtPrices{};

    bool canADClick = true;
    int fromType = 0;

    ShopView();

    void DescribeFields(engine::FieldSet& fields) override;

    using BaseView::Open;
    void Open(int from);
    void OnItemClick(int index);
    void Close() override;
    void AfterPanelIn() {}
    void AfterPanelOut();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void RefreshVideoItem();
    void RefreshRemoveADNodes();
    void RefreshPrices();
    void OnVideoSuccess();
    void OnBuySuccess(int num);
    void OnBuyFailed(PurchaseFailure failure);
    void PlayAniFlyGold(int gold);
    void ShowGoldGranted();
    void PulseGoldIcon();
    void Unsubscribe();

    int _adLoadedHandler = 0;
};

}  // namespace Tessaroo
