#pragma once

#include "game/shell/RateChainView.h"

namespace Tessaroo {

class RateBar;

// The star rating popup: five stars go to the store page, fewer to the
// feedback popup. Opened from the settings popup, or by itself after a
// classic round (automatic), when its chain ends in the round's result screen.
class RateView : public RateChainView {
public:
    RateBar* rateBar = nullptr;

    RateView();

    void DescribeFields(engine::FieldSet& fields) override;

    void ShowSelf(int curScore, int bestScore, bool isAuto);
    void OnRateBtn();
    void OnCloseBtn();
    // Then the result screen, when automatic.
    void Close() override;
};

}  // namespace Tessaroo
