/*
 * Adds a goal icon and its own entrance timing to the task tip, and leaves the text and the
 * showing to TaskTipView.
 */
#include "game/rewards/AchieveTipView.h"

#include "engine/render/Image.h"
#include "engine/resources/FieldSet.h"

namespace Tessaroo {

void AchieveTipView::DescribeFields(engine::FieldSet& fields) {
    TaskTipView::DescribeFields(fields);
    fields.Wire("imgGoal", imgGoal);
    fields.Field("goalSprites", goalSprites);
}

TaskTipView::Timing AchieveTipView::ShowTiming() const {
    Timing t;
    t.fadeIn = 0.3f;
    t.moveDown = 0.5f;
    t.downEase = engine::Ease::InOutBack;
    t.fadeWithMove = false;
    return t;
}

void AchieveTipView::Open(std::string_view str, int achieveIndex) {
    // An index without a sprite leaves the icon as it was, while the text still opens.
    if (imgGoal && achieveIndex >= 0 && achieveIndex < static_cast<int>(goalSprites.size())) {
        imgGoal->sprite = goalSprites[static_cast<std::size_t>(achieveIndex)];
    }
    TaskTipView::Open(str);
}

}  // namespace Tessaroo
