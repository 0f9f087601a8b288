#pragma once

#include <optional>
#include <string>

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
    // The remaining cool-down as shown: minutes and seconds, with the hours
    // in front once there are any ("1:00:05").
    static std::string CoolDownText(long long seconds);

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Seconds since the last paid video; nothing when there was none or
    // when its time lies in the future, which is then forgotten.
    std::optional<long long> Elapsed();
    void RefreshCD();
    void OnVideoRewarded();
    void PutEvent(const char* key);

    std::optional<engine::DateTime> lastLookADTime;
    engine::Animator* _ani = nullptr;
    int _adLoadedHandler = 0;
    bool _ready = true;
};

}  // namespace Tessaroo
