#pragma once

#include <string_view>

#include "engine/tween/Sequence.h"
#include "game/shell/BaseView.h"

namespace engine {
class App;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// Explains the current task: the content drops in over a fading-in
// backdrop, stays a second and goes back up, then the view closes. Opened
// again while it is up, it starts over and still closes once.
class TaskTipView : public BaseView {
public:
    // The timings of one showing; the achievement tip has its own.
    struct Timing {
        float fadeIn = 0.15f;
        float moveDown = 0.25f;
        engine::Ease downEase = engine::Ease::OutBack;
        bool fadeWithMove = true;  // the drop starts with the fade, not after it
        float hold = 1.0f;
        float moveUp = 0.5f;
        float fadeOut = 0.5f;
    };
    static constexpr float DROP = 130.0f;

    // Scene wiring.
    engine::Text* txtContent = nullptr;
    engine::Node* imgBg = nullptr;    // faded in and out
    engine::Node* content = nullptr;  // moved down and back

    TaskTipView();

    // Through the current view manager; nothing without one.
    static void ShowTaskTip(engine::App& app, std::string_view str);

    void Open(std::string_view str);
    void Close() override;
    int TimesClosed() const { return _closed; }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    // The showing as this view times it.
    virtual Timing ShowTiming() const { return {}; }
    void Awake() override;
    void OnDestroy() override;

private:
    engine::SequencePtr _sequence;
    engine::Vec3 _contentHome;
    bool _reopening = false;
    int _closed = 0;
};

}  // namespace Tessaroo
