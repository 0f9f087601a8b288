#pragma once

#include "game/shell/BaseView.h"

namespace Tessaroo {

// "Leave the game?" from the home screen's back key. Yes flushes the player's
// data and asks the app for an orderly stop; no hides the popup.
class QuitView : public BaseView {
public:
    QuitView();

    void OnConfirm();
    void OnCancel();
};

}  // namespace Tessaroo
