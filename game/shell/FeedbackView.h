#pragma once

#include <vector>

#include "game/shell/RateChainView.h"

namespace Tessaroo {

class FeedbackBar;

// What the player did not like, after fewer than five stars; the first
// chosen option is reported, then the thank-you popup follows.
class FeedbackView : public RateChainView {
public:
    std::vector<FeedbackBar*> feedbackBars;  // in display order

    FeedbackView();

    void DescribeFields(engine::FieldSet& fields) override;

    void ShowSelf(int curScore, int bestScore, bool isAuto);
    void OnConfirm();
    // The close button: then the result screen, when automatic.
    void Close() override;
};

}  // namespace Tessaroo
