#include "game/shell/RateChainView.h"

#include "engine/core/App.h"
#include "game/shell/RoundLink.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

RateChainView::RateChainView() {
    Bind("Close", [this] { Close(); });
}

void RateChainView::Keep(int curScore, int bestScore, bool isAuto) {
    _curScore = curScore;
    _bestScore = bestScore;
    _isAuto = isAuto;
    _resultDue = isAuto;
}

void RateChainView::ShowResult() {
    // A second close in the same frame must not stack a second result popup.
    if (!_resultDue) return;
    _resultDue = false;
    if (ISettingsRound* round = RoundLink::Find(GetApp())) {
        round->ShowGameOverView(_curScore, _bestScore);
    }
}

void RateChainView::PlayClick() {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
}

}  // namespace Tessaroo
