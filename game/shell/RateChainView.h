#pragma once

#include "game/shell/BaseView.h"

namespace Tessaroo {

// The common part of the rating, feedback and thank-you popups: the scores
// and the automatic flag handed along the chain. An automatic chain ends in
// exactly one result screen, shown by whichever popup closes it.
class RateChainView : public BaseView {
public:
    bool IsAuto() const { return _isAuto; }
    int CurScore() const { return _curScore; }
    int BestScore() const { return _bestScore; }

protected:
    RateChainView();

    void Keep(int curScore, int bestScore, bool isAuto);
    // The round's result screen with the kept scores, once, when automatic.
    void ShowResult();
    void PlayClick();

    bool _isAuto = false;
    int _curScore = 0;
    int _bestScore = 0;

private:
    bool _resultDue = false;
};

}  // namespace Tessaroo
