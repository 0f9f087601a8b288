#pragma once

#include "game/shell/BaseView.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// The revive offer: watch a video for three fresh pieces, or close and end
// the round. It hides itself while the video plays; exactly one of revive or
// the end of the round follows.
class ReviveView : public BaseView {
public:
    // Scene wiring.
    engine::Text* curScoreText = nullptr;
    engine::Node* ViewCommon = nullptr;
    engine::Node* ViewChallenge = nullptr;
    engine::Text* txtScoreChallenge = nullptr;
    engine::Text* txtScoreChallengeNeed = nullptr;

    ReviveView();

    void ShowSelf(int curScore);
    void OnRevive();
    void Close() override;

    void DescribeFields(engine::FieldSet& fields) override;

private:
    void OnVideoWatched();
    void OnVideoFailed();
};

}  // namespace Tessaroo
