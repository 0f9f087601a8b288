#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// The five stars of the rating popup. Touching or dragging across the bar
// lights the stars up to the touch: the first fifth lights one, the last
// fifth all five. A star is lit while its node is active.
class RateBar : public engine::Behaviour {
public:
    static constexpr int STAR_COUNT = 5;
    static constexpr std::string_view TIP_RATE =
        "If you like this game, please tap the star to rate us.";
    static constexpr std::string_view TIP_FIVE_STARS =
        "Thank you! We love you too! Please also rate us on Google Play?";

    std::vector<engine::Node*> starArr;  // left to right
    engine::Text* tipText = nullptr;

    void DescribeFields(engine::FieldSet& fields) override;
    bool WantsPointer() const override { return true; }

    int Count() const;
    // Every star off, with the rating tip.
    void Clear();
    // Lights star i when x (the bar's own coordinates) is at least its left edge.
    void ShowStarsAt(float x);

protected:
    void Start() override;
    void OnPointerDown(const engine::PointerEvent& eventData) override;
    void OnDrag(const engine::PointerEvent& eventData) override;

private:
    void Measure();
    void Touch(const engine::PointerEvent& eventData);
    void ShowTip();

    float _startX = 0;
    float _space = 0;
};

}  // namespace Tessaroo
