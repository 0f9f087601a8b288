/*
 * Turns touches into a star rating. A press or a drag goes through Touch, which maps the screen
 * point into the bar's own space, has ShowStarsAt switch the star nodes and then refreshes the
 * tip. The count is never stored: Count reads it back from the active nodes.
 */
#include "game/shell/RateBar.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/Affine2.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"

namespace Tessaroo {

void RateBar::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("starArr", starArr);
    fields.Wire("tipText", tipText);
}

int RateBar::Count() const {
    int lit = 0;
    for (const engine::Node* star : starArr) lit += star && star->ActiveSelf();
    return lit;
}

void RateBar::Clear() {
    for (engine::Node* star : starArr)
        if (star) star->SetActive(false);
    ShowTip();
}

void RateBar::ShowStarsAt(float x) {
    Measure();
    for (std::size_t i = 0; i < starArr.size(); ++i) {
        // With a width of 500 and a centred pivot, _startX is -250 and _space 100; x = -40 passes
        // the edges -250, -150 and -50, so three stars light. Left of -250 none do.
        if (starArr[i]) starArr[i]->SetActive(x >= _startX + _space * static_cast<float>(i));
    }
}

void RateBar::Start() {
    Measure();
}

void RateBar::OnPointerDown(const engine::PointerEvent& eventData) {
    Touch(eventData);
}

void RateBar::OnDrag(const engine::PointerEvent& eventData) {
    Touch(eventData);
}

void RateBar::Measure() {
    // The left edge wherever the designer put the pivot.
    const engine::Node* node = GetNode();
    _startX = -node->pivot.x * node->size.x;
    _space = node->size.x / STAR_COUNT;
}

void RateBar::Touch(const engine::PointerEvent& eventData) {
    engine::Node* node = GetNode();
    const engine::Camera* camera = GetApp().GetRenderer().CameraFor(*node);
    if (camera) {
        const engine::Vec3 world = camera->ScreenToWorldPoint(eventData.position);
        const auto toLocal = engine::Affine2::FromMat4(node->LocalToWorld()).Inverse();
        // A transform without an inverse, such as a zero scale, leaves the stars as they were.
        if (toLocal) ShowStarsAt(toLocal->Apply({world.x, world.y}).x);
    }
    ShowTip();
}

void RateBar::ShowTip() {
    if (!tipText) return;
    tipText->text = std::string(Count() == STAR_COUNT ? TIP_FIVE_STARS : TIP_RATE);
}

}  // namespace Tessaroo
