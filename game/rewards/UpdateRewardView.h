#pragma once

#include "game/shell/BaseView.h"

namespace engine {
class Animator;
}

namespace Tessaroo {

// Thanks the player for updating the app with a few coins. Both buttons
// play the closing animation, whose end closes the view; only the get
// button pays, and only once.
class UpdateRewardView : public BaseView {
public:
    static constexpr const char* STATE_IN = "DateView_In";
    static constexpr const char* STATE_OUT = "DateView_Out02";

    UpdateRewardView();

    void Open() override;
    void OnGetReward();
    void Close() override;
    // Animation events: the end of the opening and of the closing.
    void AfterPanelIn();
    void AfterPanelOut();

    bool CanClose() const { return _canClose; }

protected:
    void Awake() override;

private:
    void PlayOut();

    engine::Animator* _ani = nullptr;
    bool _canClose = true;
};

}  // namespace Tessaroo
