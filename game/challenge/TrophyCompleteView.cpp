/*
 * Holds a lock over closing: Open sets it and the delayed OpenFinish lifts it.
 */
#include "game/challenge/TrophyCompleteView.h"

namespace Tessaroo {

TrophyCompleteView::TrophyCompleteView() {
    Bind("Close", [this] { Close(); });
    Bind("OpenFinish", [this] { OpenFinish(); });
}

void TrophyCompleteView::Open() {
    BaseView::Open();
    _canClose = false;
    Invoke("OpenFinish", LOCK_SECONDS);
}

void TrophyCompleteView::Close() {
    if (!_canClose) return;
    // Cleared before the base call, so a repeated Close returns early.
    _canClose = false;
    BaseView::Close();
}

}  // namespace Tessaroo
