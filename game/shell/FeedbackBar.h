#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Node;
}

namespace Tessaroo {

// One option of the feedback popup: every click toggles its tick. The option
// is chosen while the tick node is active.
class FeedbackBar : public engine::Behaviour {
public:
    engine::Node* iconEnable = nullptr;

    FeedbackBar();

    void DescribeFields(engine::FieldSet& fields) override;
    bool WantsPointer() const override { return true; }

    bool IsChosen() const;
    void SetChosen(bool chosen);
    void Toggle() { SetChosen(!IsChosen()); }

protected:
    void OnPointerClick(const engine::PointerEvent& eventData) override;
};

}  // namespace Tessaroo
