#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace Tessaroo {

// The tutorial's pointing finger: an endless demonstration of a piece being
// picked up in the tray, pressed, dragged to its cells and let go, with a
// ripple at the press and at the release; or, for the hold-box hint, a
// finger going from a tray piece to the hold box. Every point is in this
// node's local space, which is the tutorial driver's.
class GuideMask : public engine::Behaviour {
public:
    // Scene wiring.
    engine::Node* transBlockPart = nullptr;  // its local y is the tray's height
    engine::Node* transHoldPart = nullptr;   // where the hold box is, as the tray's mark
    engine::Node* finger = nullptr;          // moved along the path
    engine::Image* imageFinger = nullptr;    // inside `finger`: pressed and nudged
    std::string fingerSpirte1 = "Sprites/finger_open";
    std::string fingerSpirte2 = "Sprites/finger_press";
    engine::Node* lightCircle = nullptr;  // the ripple, inside `finger`
    // The drag loop's hand and ripple, moved from where the scene put them:
    // the fingertip presses the piece's lower edge instead of covering it.
    engine::Vec3 dragPressOffset;

    engine::Vec3 vecStart;
    engine::Vec3 vecTarget;

    // The drop target on the board.
    void UpdateRect1(const engine::Rect& rect);
    // The pick-up point: a tray slot, at the tray's height.
    void UpdateRect2(const engine::Rect& rect);
    // The hold box.
    void UpdatePointer1(const engine::Rect& rect);
    // The pick-up point of the hold-box hint, at the tray's height.
    void UpdatePointer2(const engine::Rect& rect);

    // Each kills the loop running before it.
    void StartFinger(int curStep);
    void StartFingerPos(int curStep);
    // Kills the loop and takes the finger and the ripple off the screen.
    void StopFinger();
    // Both do nothing without a loop. Resuming starts over from the pick-up.
    void PauseFinger();
    void ResumeFinger();

    bool HasFingerSequence() const { return _fingerSeq != nullptr; }
    bool IsFingerPlaying() const;
    float TrayHeight() const;
    // How far the tray's mark stands from where the prefab put it: a wide
    // window moves the tray and hold box away from the board, and the
    // step data count from the phone's arrangement.
    engine::Vec3 TrayShift() const;
    engine::Vec3 HoldShift() const;
    // Where the step data have the tray and the hold box: the phone's arrangement.
    static constexpr engine::Vec3 TRAY_MARK_HOME{0, -400, 0};
    static constexpr engine::Vec3 HOLD_MARK_HOME{250, -615, 0};

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;

private:
    bool Wired() const;
    void CaptureLayout();
    // Everything as a pass of the current loop begins.
    void ResetPose();
    void SetFingerSprite(const std::string& sprite);
    void HideRipple();
    engine::SequencePtr NewSequence();
    // Scale down, pressing hand, scale down again, at the end of the timeline.
    void AppendPress(engine::Sequence& seq);

    engine::Vec3 _lighCirclePosition;
    bool _layoutCaptured = false;
    engine::Vec3 _imageBase;     // the image's resting place in the finger
    engine::Vec3 _poseImage;     // ... and the running loop's
    engine::Vec3 _poseRipple;    // the running loop's ripple place
    engine::Vec3 _fingerEntry;   // where the finger waits before each pick-up
    float _targetFloor = -1e9f;  // the hold box's lower edge: the hand rests above it
    engine::SequencePtr _fingerSeq;
};

}  // namespace Tessaroo
