/*
 * The rating popup and its place in the chain of popups. ShowSelf keeps the scores and clears the
 * stars; the rate button then leads five stars to the store page and one to four to the feedback
 * popup. Close hides the popup and shows any result still due, while BaseView::Close only hides
 * it.
 */
#include "game/shell/RateView.h"

#include <string>

#include "engine/core/App.h"
#include "engine/resources/FieldSet.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/shell/FeedbackView.h"
#include "game/shell/RateBar.h"
#include "game/shell/RateManager.h"
#include "game/shell/ShellEvent.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

RateView::RateView() {
    Bind("OnRateBtn", [this] { OnRateBtn(); });
    Bind("OnCloseBtn", [this] { OnCloseBtn(); });
}

void RateView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("rateBar", rateBar);
}

void RateView::ShowSelf(int curScore, int bestScore, bool isAuto) {
    // Also arms the result screen anew for an automatic chain, so each opening can end in one.
    Keep(curScore, bestScore, isAuto);
    if (rateBar) rateBar->Clear();
    BaseView::Open();
}

void RateView::Close() {
    BaseView::Close();
    ShowResult();
}

void RateView::OnCloseBtn() {
    PlayClick();
    Close();
}

void RateView::OnRateBtn() {
    PlayClick();
    const int stars = rateBar ? rateBar->Count() : 0;
    // No star lit: the click sounds, but the popup stays open and no event is sent.
    if (stars == 0) return;
    engine::App& app = GetApp();
    const std::string count = std::to_string(stars);
    PutShellEvent(app, "feedback", "rate_all", count);
    // A rating the player opened sends both events, an automatic one only the first.
    if (!_isAuto) PutShellEvent(app, "feedback", "rate_setting", count);
    if (stars >= 5) {
        app.Extension<RateManager>().ConfirmRate();
        Close();
        return;
    }
    if (UIManager* manager = UIManager::Instance(app)) {
        // This popup is gone by the time the feedback popup arrives: hand the values over.
        manager->ShowView<FeedbackView>(
            UIType::FeedbackView,
            [curScore = _curScore, bestScore = _bestScore, isAuto = _isAuto](FeedbackView& view) {
                view.ShowSelf(curScore, bestScore, isAuto);
            },
            false);
    }
    // Hidden without its override: the chain goes on, no result screen yet.
    BaseView::Close();
    // With RATE_NEW on, fewer than five stars also count as rated, which stops RateManager's
    // automatic prompts.
    if (app.Extension<WoodConfig>().RATE_NEW) app.Extension<UserData>().SetHasRate(true);
}

}  // namespace Tessaroo
