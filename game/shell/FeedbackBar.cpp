/*
 * Stores the choice in the icon's active flag alone, so a bar without an icon reads as not chosen
 * and ignores SetChosen; the bound action and a direct click both toggle it.
 */
#include "game/shell/FeedbackBar.h"

#include "engine/core/Node.h"
#include "engine/resources/FieldSet.h"

namespace Tessaroo {

FeedbackBar::FeedbackBar() {
    Bind("Toggle", [this] { Toggle(); });
}

void FeedbackBar::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("iconEnable", iconEnable);
}

bool FeedbackBar::IsChosen() const {
    return iconEnable && iconEnable->ActiveSelf();
}

void FeedbackBar::SetChosen(bool chosen) {
    if (iconEnable) iconEnable->SetActive(chosen);
}

void FeedbackBar::OnPointerClick(const engine::PointerEvent&) {
    Toggle();
}

}  // namespace Tessaroo
