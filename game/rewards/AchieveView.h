#pragma once

#include <vector>

#include "game/shell/BaseView.h"

namespace Tessaroo {

class AchieveItem;
class AchieveTipView;

// The achievement list of the home screen: one row per achievement.
class AchieveView : public BaseView {
public:
    std::vector<AchieveItem*> rows;  // scene wiring, achievements 0 to 3
    AchieveTipView* tip = nullptr;   // explains a row when its line is tapped

    AchieveView();

    void Open() override;
    void Close() override;
    void Refresh();

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tessaroo
