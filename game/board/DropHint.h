#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
}

namespace Tessaroo {

// A pulsing marker on a board cell: where the only fit of a piece is, or
// which cells the tutorial asks for.
class DropHint : public engine::Behaviour {
public:
    static constexpr float FADE_TIME = 0.7f;  // each way: a full pulse takes 1.4 s
    static constexpr float LOW_ALPHA = 0.3f;

    void ShowSelf();
    void HideSelf();

    bool IsShowing() const;
    // The pulse fades the image's node.
    engine::Image* Img();
    const engine::SequencePtr& Pulse() const { return _aniSeq; }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void OnDestroy() override;

private:
    void KillPulse();

    engine::Image* _imgComponent = nullptr;  // the marker's own image when not wired
    engine::SequencePtr _aniSeq;
};

}  // namespace Tessaroo
