/*
 * Hands the scores to Keep before opening; confirming plays a click and closes, and Close calls
 * ShowResult after the base close.
 */
#include "game/shell/ThxView.h"

namespace Tessaroo {

ThxView::ThxView() {
    Bind("OnConfirm", [this] { OnConfirm(); });
}

void ThxView::ShowSelf(int curScore, int bestScore, bool isAuto) {
    Keep(curScore, bestScore, isAuto);
    BaseView::Open();
}

void ThxView::OnConfirm() {
    PlayClick();
    Close();
}

void ThxView::Close() {
    BaseView::Close();
    ShowResult();
}

}  // namespace Tessaroo
