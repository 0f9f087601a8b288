#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace Tessaroo {

// The engine's demo: a box that hops and counts taps, and a spinner that
// turns for ever, enough to see input, tweens, texts and the store at work.
class DemoBox : public engine::Behaviour {
public:
    static constexpr const char* TAPS_KEY = "DemoTaps";
    static constexpr float HOP_HEIGHT = 40;
    static constexpr float HOP_SECONDS = 0.25f;

    int Taps() const { return _taps; }
    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnTapBox();

    engine::Text* _label = nullptr;
    engine::Node* _spinner = nullptr;
    engine::TweenPtr _hop;
    int _taps = 0;
};

}  // namespace Tessaroo
