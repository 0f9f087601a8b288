#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"

namespace engine {
class Animator;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// The button that pays coins for a rewarded video, at most once every
// LOOK_AD_DISTANCE_HOME seconds. It shows the watch face when a video may be
// watched, the remaining cool-down otherwise, and is greyed unless it is
// ready and a video is loaded.
class UIADBtn : public engine::Behaviour {
public:
    static constexpr const char* TIP_TEXT = "please try again later.";
    static constexpr const char* CLICK_OPERATION = "OnClickLookAD";
    static constexpr const char* REFRESH = "RefreshCD";
    static constexpr const char* AD_PLACE = "home_coin";

    // Scene wiring.
    engine::Node* goLookADBtn = nullptr;
    engine::Node* goLookADNoCD = nullptr;
    engine::Node* goLookADCD = nullptr;
    engine::Text* txtLookADTime = nullptr;

    UIADBtn();

    void UpdateBtn();
    void OnClickLookAD();
    void Show();
    void Hide();

    bool IsReady() const { return _ready; }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Seconds since the last paid video; nothing when there was none.
    std::optional<long long> Elapsed() const;
    void RefreshCD();
    void OnVideoRewarded();
    void PutEvent(const char* key);

    std::optional<engine::DateTime> lastLookADTime;
    engine::Animator* _ani = nullptr;
    int _adLoadedHandler = 0;
    bool _ready = true;
};

}  // namespace Tessaroo
