/*
 * Runs the life of a popup from opening to hiding or destruction. Open activates the node and
 * tweens aniNode from the start scale to the end scale. Close and Clear stop that tween before
 * they touch the node, and the trace records follow the enable and disable callbacks rather than
 * these calls.
 */
#include "game/shell/BaseView.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/FieldSet.h"
#include "engine/trace/Trace.h"
#include "engine/tween/TweenManager.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

void BaseView::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("aniNode", aniNode);
    fields.Field("isCache", isCache);
}

void BaseView::Open() {
    engine::Node* node = GetNode();
    if (!node || node->ActiveSelf()) return;
    node->SetActive(true);
    if (!aniNode) return;
    // A cached view still has the scale its last tween stopped at, so the start scale is set
    // again.
    aniNode->localScale = _startScale;
    GetApp().Tweens().Scale(aniNode, _endScale, OPEN_DURATION);
}

void BaseView::Close() {
    KillTween();
    if (isCache) {
        if (GetNode()) GetNode()->SetActive(false);
        return;
    }
    // The manager is given the view to remove; only without a manager does the view destroy its
    // own node.
    if (UIManager* manager = UIManager::Instance(GetApp())) {
        manager->RemoveUI(this);
    } else if (GetNode()) {
        GetNode()->Destroy();
    }
}

void BaseView::Clear() {
    KillTween();
    if (GetNode() && !GetNode()->IsDestroyed()) GetNode()->Destroy();
}

void BaseView::OnEnable() {
    GetApp().Extension<engine::Trace>().Record("view", UITypeName(uiType), "open");
}

void BaseView::OnDisable() {
    GetApp().Extension<engine::Trace>().Record("view", UITypeName(uiType), "closed");
}

void BaseView::OnPointerClick(const engine::PointerEvent&) {}

void BaseView::KillTween() {
    if (aniNode && GetNode()) GetApp().Tweens().Kill(aniNode);
}

}  // namespace Tessaroo
