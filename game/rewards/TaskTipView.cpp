/*
 * Runs each tip from one tween sequence that the first showing builds and later ones replay.
 * ShowTaskTip gets the view from the manager and opens it with its text; Open then builds the
 * sequence or restarts the kept one, whose last callback calls Close. Completing a sequence early
 * also reaches that callback, so Open raises _reopening around it and Close returns at once while
 * it is set.
 */
#include "game/rewards/TaskTipView.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

TaskTipView::TaskTipView() {
    Bind("Close", [this] { Close(); });
}

void TaskTipView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("txtContent", txtContent);
    fields.Wire("imgBg", imgBg);
    fields.Wire("content", content);
}

void TaskTipView::ShowTaskTip(engine::App& app, std::string_view str) {
    UIManager* manager = UIManager::Instance(app);
    if (!manager) return;
    // The callback owns a copy of the text, so it does not depend on the caller's buffer staying
    // alive.
    manager->ShowView<TaskTipView>(
        UIType::TaskTipView, [text = std::string(str)](TaskTipView& view) { view.Open(text); });
}

void TaskTipView::Awake() {
    // The resting place that a new sequence starts from, measures the drop from and returns to.
    if (content) _contentHome = content->localPosition;
}

void TaskTipView::Open(std::string_view str) {
    if (txtContent) txtContent->text = std::string(str) + " ";
    CancelInvoke();
    engine::Node* node = GetNode();
    if (_sequence) {
        // Cut short without the close at its end, then from the start again.
        _reopening = true;
        _sequence->Complete();
        _reopening = false;
        node->SetActive(true);
        _sequence->Restart();
        return;
    }
    node->SetActive(true);
    if (imgBg) imgBg->alpha = 0;
    if (content) content->localPosition = _contentHome;
    const Timing t = ShowTiming();
    engine::TweenManager& tweens = GetApp().Tweens();
    _sequence = tweens.Sequence(node);
    const float downAt = t.fadeWithMove ? 0.0f : t.fadeIn;
    // The moment both entrances are done. With the default timing the drop starts at 0 and this is
    // max(0.25, 0.15) = 0.25, so the exit starts at 1.25; with fadeWithMove off the drop starts at
    // 0.15 and this is 0.4.
    const float shownAt = std::max(t.fadeWithMove ? t.moveDown : t.fadeIn + t.moveDown, t.fadeIn);
    if (imgBg) _sequence->Insert(0, tweens.Fade(imgBg, 1, t.fadeIn));
    if (content) {
        engine::TweenPtr down = tweens.MoveY(content, _contentHome.y - DROP, t.moveDown);
        down->SetEase(t.downEase);
        _sequence->Insert(downAt, down);
        engine::TweenPtr up = tweens.MoveY(content, _contentHome.y, t.moveUp);
        up->SetEase(engine::Ease::InBack);
        _sequence->Insert(shownAt + t.hold, up);
    }
    if (imgBg) _sequence->Insert(shownAt + t.hold, tweens.Fade(imgBg, 0, t.fadeOut));
    // Waits for the longer of the two exits, so neither is cut off: 1.25 + 0.5 = 1.75 seconds by
    // default.
    _sequence->InsertCallback(shownAt + t.hold + std::max(t.moveUp, t.fadeOut),
                              [this] { Close(); });
    // Kept after it ends, so the next showing restarts it.
    _sequence->SetAutoKill(false);
}

void TaskTipView::Close() {
    if (_reopening) return;
    ++_closed;
    BaseView::Close();
}

void TaskTipView::OnDestroy() {
    CancelInvoke();
    if (_sequence) _sequence->Kill();
}

}  // namespace Tessaroo
