/*
 * Collects the player's choice and passes on to the next popup. ShowSelf keeps the scores and
 * clears old ticks before opening, as a reused view would still show them. OnConfirm reports and
 * moves to ThxView, while Close goes to ShowResult.
 */
#include "game/shell/FeedbackView.h"

#include <string>

#include "engine/core/App.h"
#include "engine/resources/FieldSet.h"
#include "game/playerdata/UserData.h"
#include "game/shell/FeedbackBar.h"
#include "game/shell/ShellEvent.h"
#include "game/shell/ThxView.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

FeedbackView::FeedbackView() {
    Bind("OnConfirm", [this] { OnConfirm(); });
}

void FeedbackView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("feedbackBars", feedbackBars);
}

void FeedbackView::ShowSelf(int curScore, int bestScore, bool isAuto) {
    Keep(curScore, bestScore, isAuto);
    for (FeedbackBar* bar : feedbackBars)
        if (bar) bar->SetChosen(false);
    BaseView::Open();
}

void FeedbackView::OnConfirm() {
    PlayClick();
    int chosen = 0;
    // The search stops at the first ticked bar and reports its position from 1: with bars 1 and 2
    // of the vector ticked, the comment is "2".
    for (std::size_t i = 0; i < feedbackBars.size() && chosen == 0; ++i) {
        if (feedbackBars[i] && feedbackBars[i]->IsChosen()) chosen = static_cast<int>(i) + 1;
    }
    if (chosen == 0) return;
    engine::App& app = GetApp();
    PutShellEvent(app, "feedback", "comment", std::to_string(chosen));
    // The base version is called because this class's Close would play the click again and show
    // the result.
    BaseView::Close();
    app.Extension<UserData>().SetHasRate(true);
    if (UIManager* manager = UIManager::Instance(app)) {
        manager->ShowView<ThxView>(
            UIType::ThxView,
            [curScore = _curScore, bestScore = _bestScore, isAuto = _isAuto](ThxView& view) {
                view.ShowSelf(curScore, bestScore, isAuto);
            },
            false);
    }
}

void FeedbackView::Close() {
    PlayClick();
    BaseView::Close();
    ShowResult();
}

}  // namespace Tessaroo
