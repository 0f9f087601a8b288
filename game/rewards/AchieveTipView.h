#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/rewards/TaskTipView.h"

namespace engine {
class Image;
}

namespace Tessaroo {

// Explains an achievement with its goal icon: the tip of the task panel,
// with a slower, two-stage entrance.
class AchieveTipView : public TaskTipView {
public:
    engine::Image* imgGoal = nullptr;      // scene wiring
    std::vector<std::string> goalSprites;  // by achievement

    void Open(std::string_view str, int achieveIndex);

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    Timing ShowTiming() const override;
};

}  // namespace Tessaroo
