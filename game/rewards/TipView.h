#pragma once

#include <functional>
#include <string_view>

#include "engine/tween/Sequence.h"
#include "game/shell/BaseView.h"

namespace engine {
class App;
class Text;
}  // namespace engine

namespace Tessaroo {

// A short message: in the middle of the screen for a moment, or sliding
// down from above the top edge and back up. Shown again while it is up, it
// starts over instead of stacking.
class TipView : public BaseView {
public:
    enum ShowType { Middle = 0, Top = 1 };

    static constexpr double MIDDLE_SECONDS = 1.3;
    static constexpr float TOP_HIDDEN_Y = 720;
    static constexpr float TOP_SHOWN_Y = 570;
    static constexpr float SLIDE_SECONDS = 0.5f;
    static constexpr float TOP_HOLD_SECONDS = 1.0f;

    engine::Text* txtContent = nullptr;  // scene wiring

    TipView();

    // Through the current view manager (not cached); `onOpened` runs after Open.
    static void ShowTip(engine::App& app, std::string_view str, int showType,
                        std::function<void()> onOpened = {});

    void Open(std::string_view str, int showType);
    void Close() override;

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void OnDestroy() override;

private:
    engine::SequencePtr _sequence;
    bool _reopening = false;
};

}  // namespace Tessaroo
