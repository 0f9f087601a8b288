/*
 * Shows a message in one of two ways: the middle one ends by a named delayed call to Close, the
 * top one by a slide sequence that is kept for reuse. Open first clears what an earlier showing
 * left pending, then starts the chosen way. Cutting a slide short reaches its closing callback, so
 * _reopening makes Close do nothing during that step.
 */
#include "game/rewards/TipView.h"

#include <string>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

namespace {
// Invoke and CancelInvoke must use the same name, or a reopened tip could not drop its old timer.
constexpr const char* CLOSE_CALL = "CloseTip";
}

TipView::TipView() {
    Bind("Close", [this] { Close(); });
}

void TipView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("txtContent", txtContent);
}

void TipView::ShowTip(engine::App& app, std::string_view str, int showType,
                      std::function<void()> onOpened) {
    UIManager* manager = UIManager::Instance(app);
    if (!manager) return;
    manager->ShowView<TipView>(
        UIType::TipView,
        [text = std::string(str), showType, onOpened = std::move(onOpened)](TipView& view) {
            view.Open(text, showType);
            if (onOpened) onOpened();
        },
        false);
}

void TipView::Open(std::string_view str, int showType) {
    if (txtContent) txtContent->text = std::string(str);
    // An unknown type changes only the text; a pending close or a running slide goes on.
    if (showType != Middle && showType != Top) return;
    // Otherwise a tip reopened after 1 second would be closed by the old timer 0.3 seconds later.
    CancelInvoke(CLOSE_CALL);
    // A slide still running is cut short, without the close at its end.
    if (_sequence && _sequence->IsPlaying()) {
        _reopening = true;
        _sequence->Complete();
        _reopening = false;
    }
    engine::Node* node = GetNode();
    if (showType == Middle) {
        node->localPosition = {0, 0, 0};
        BaseView::Open();
        Invoke(CLOSE_CALL, MIDDLE_SECONDS, [this] { Close(); });
        return;
    }
    // Placed out of sight before it is activated; the slide then covers 150 units down to 570,
    // holds, and returns, 0.5 + 1 + 0.5 = 2 seconds in all.
    node->localPosition = {0, TOP_HIDDEN_Y, 0};
    node->SetActive(true);
    if (_sequence && _sequence->IsActive()) {
        _sequence->Restart();
        return;
    }
    engine::TweenManager& tweens = GetApp().Tweens();
    engine::TweenPtr down = tweens.MoveY(node, TOP_SHOWN_Y, SLIDE_SECONDS);
    down->SetEase(engine::Ease::InOutBack);
    engine::TweenPtr up = tweens.MoveY(node, TOP_HIDDEN_Y, SLIDE_SECONDS);
    up->SetEase(engine::Ease::InBack);
    _sequence = tweens.Sequence(node);
    _sequence->Append(down).AppendInterval(TOP_HOLD_SECONDS).Append(up).AppendCallback([this] {
        Close();
    });
    // Kept after it ends, so a second showing restarts it.
    _sequence->SetAutoKill(false);
}

void TipView::Close() {
    if (_reopening) return;
    BaseView::Close();
}

void TipView::OnDestroy() {
    CancelInvoke();
    if (_sequence) _sequence->Kill();
}

}  // namespace Tessaroo
