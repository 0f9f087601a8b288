#pragma once

#include "game/shell/RateChainView.h"

namespace Tessaroo {

// The thanks after feedback; closing an automatic chain here shows the result screen.
class ThxView : public RateChainView {
public:
    ThxView();

    void ShowSelf(int curScore, int bestScore, bool isAuto);
    void OnConfirm();
    void Close() override;
};

}  // namespace Tessaroo
