#pragma once

#include "game/shell/BaseView.h"

namespace Tessaroo {

// A trophy's congratulation: it cannot be dismissed during its first second,
// so a tap meant for what was underneath does not close it unseen.
class TrophyCompleteView : public BaseView {
public:
    static constexpr double LOCK_SECONDS = 1.0;

    TrophyCompleteView();

    void Open() override;
    void OpenFinish() { _canClose = true; }
    void Close() override;
    bool CanClose() const { return _canClose; }

private:
    bool _canClose = false;
};

}  // namespace Tessaroo
