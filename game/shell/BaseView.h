#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/shell/UIPaths.h"

namespace engine {
class Node;
}

namespace Tessaroo {

// The base of every popup. The view manager creates it inactive with uiType
// and isCache set; the popup's own entry operation fills it and ends in
// Open(). Close() hides a cached view for reuse and destroys any other.
class BaseView : public engine::Behaviour {
public:
    static constexpr float OPEN_DURATION = 0.2f;

    // Scaled by the open animation; may be absent.
    engine::Node* aniNode = nullptr;
    UIType uiType = UIType::ShopView;
    bool isCache = true;

    bool WantsPointer() const override { return true; }
    void DescribeFields(engine::FieldSet& fields) override;

    // Nothing when already shown, so a second request keeps the tween and scale.
    virtual void Open();
    // Stops the open tween where it stands.
    virtual void Close();
    // Destroys the view without touching the manager's list.
    virtual void Clear();

protected:
    // Shown and hidden as the player sees it (a destroyed or deactivated view is
    // closed), told to the app's trace by the view type's name.
    void OnEnable() override;
    void OnDisable() override;
    // A click on the popup's own surface is taken here and does nothing.
    void OnPointerClick(const engine::PointerEvent& eventData) override;

private:
    void KillTween();

    engine::Vec3 _startScale{0.3f, 0.3f, 1.0f};
    engine::Vec3 _endScale{1.0f, 1.0f, 1.0f};
};

}  // namespace Tessaroo
