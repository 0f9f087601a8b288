/*
 * Drives the tutorial's finger along two looping timelines: a drag from the tray to the board, and
 * a move from the tray to the hold box. The Update calls set vecStart and vecTarget, which
 * StartFinger and StartFingerPos read while building a loop, so the points must be set first and a
 * later change waits for the next start. Both builders share one sequence and the pose fields:
 * they stop the previous loop, fix the new pose, apply it with ResetPose and then append the
 * steps.
 */
#include "game/tutorial/GuideMask.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"

namespace Tessaroo {

namespace {

// Offsets from the path's points, local units.
constexpr engine::Vec3 DRAG_ENTRY{300, -100, 0};
constexpr engine::Vec3 DRAG_PICK{10, 75, 0};
constexpr engine::Vec3 DRAG_DROP{10, 50, 0};
constexpr engine::Vec3 POS_ENTRY{300, 30, 0};
constexpr engine::Vec3 POS_PICK{30, 90, 0};
constexpr engine::Vec3 PRESS_NUDGE{-3, -5, 0};
constexpr engine::Vec3 RELEASE_NUDGE{1, 5, 0};
constexpr engine::Vec3 RELEASE_RIPPLE{0, 20, 0};

constexpr float TO_PICK_TIME = 0.5f;
constexpr float PRESS_STEP_TIME = 0.05f;
constexpr float PRESS_SCALE_1 = 0.95f;
constexpr float PRESS_SCALE_2 = 0.9f;
constexpr float NUDGE_TIME = 0.2f;
constexpr float HOLD_TIME = 0.5f;
constexpr float DRAG_TIME = 0.8f;
constexpr float UNPRESS_TIME = 0.1f;
constexpr float REST_TIME = 0.8f;
constexpr float RIPPLE_SMALL = 0.1f;
constexpr float PRESS_RIPPLE_FADE_TIME = 0.5f;
constexpr float PRESS_RIPPLE_GROW_TIME = 0.8f;
constexpr float RELEASE_RIPPLE_TIME = 0.8f;
constexpr float RELEASE_RIPPLE_ALPHA = 0.9f;
// The image's press nudge starts with the pressing hand, after the pick-up
// move and the first scale step.
constexpr float PRESS_NUDGE_AT = TO_PICK_TIME + PRESS_STEP_TIME;

}  // namespace

void GuideMask::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("transBlockPart", transBlockPart);
    fields.Wire("transHoldPart", transHoldPart);
    fields.Wire("finger", finger);
    fields.Wire("imageFinger", imageFinger);
    fields.Field("fingerSpirte1", fingerSpirte1);
    fields.Field("fingerSpirte2", fingerSpirte2);
    fields.Wire("lightCircle", lightCircle);
    fields.Field("dragPressOffset", dragPressOffset);
}

void GuideMask::Awake() {
    CaptureLayout();
}

// The tray and hold marks are not demanded here: without them TrayHeight gives 0 and the shifts
// are zero, and a loop can still be built.
bool GuideMask::Wired() const {
    return finger && imageFinger && lightCircle;
}

// Takes effect once. Awake and both start methods call it, and the flag stays false while the
// ripple or the image is unwired, so a later call can still record the scene's positions.
void GuideMask::CaptureLayout() {
    // The driver may call in before this node first wakes.
    if (_layoutCaptured || !lightCircle || !imageFinger) return;
    _lighCirclePosition = lightCircle->localPosition;
    // Kept from here, not from when a loop is built: a loop stopped mid-press
    // leaves the image nudged, and the next one would start from there.
    _imageBase = imageFinger->GetNode()->localPosition;
    _layoutCaptured = true;
}

float GuideMask::TrayHeight() const {
    return transBlockPart ? transBlockPart->localPosition.y : 0.0f;
}

void GuideMask::UpdateRect1(const engine::Rect& rect) {
    // The board target is taken as given; only the tray and hold-box points are shifted.
    vecTarget = {rect.x, rect.y, 0};
}

engine::Vec3 GuideMask::TrayShift() const {
    if (!transBlockPart) return {};
    // A mark at (0, -400) gives no shift; one at (80, -400) gives 80 in x, which the pick-up
    // points add to the step's x.
    return transBlockPart->localPosition - TRAY_MARK_HOME;
}

engine::Vec3 GuideMask::HoldShift() const {
    if (!transHoldPart) return {};
    return transHoldPart->localPosition - HOLD_MARK_HOME;
}

void GuideMask::UpdateRect2(const engine::Rect& rect) {
    // rect.y is not used: the height comes from the tray's mark.
    vecStart = {rect.x + TrayShift().x, TrayHeight(), 0};
}

void GuideMask::UpdatePointer1(const engine::Rect& rect) {
    // The hold box sits below the tray, so the finger goes to its own height.
    const engine::Vec3 shift = HoldShift();
    vecTarget = {rect.x + shift.x, rect.y + shift.y, 0};
    // rect.y is the box's middle, so its lower edge is half the height below: -615 with a height
    // of 100 gives -665.
    _targetFloor = vecTarget.y - rect.h * 0.5f;
}

void GuideMask::UpdatePointer2(const engine::Rect& rect) {
    vecStart = {rect.x + TrayShift().x, TrayHeight(), 0};
}

bool GuideMask::IsFingerPlaying() const {
    return _fingerSeq && _fingerSeq->IsPlaying();
}

void GuideMask::SetFingerSprite(const std::string& sprite) {
    if (imageFinger) imageFinger->sprite = sprite;
}

// Uses lightCircle unchecked, so callers must know it is wired.
void GuideMask::HideRipple() {
    lightCircle->alpha = 0;
    lightCircle->localScale = {RIPPLE_SMALL, RIPPLE_SMALL, RIPPLE_SMALL};
    lightCircle->SetActive(false);
}

// Reads the pose fields, so a start method sets them before calling this. It also turns the finger
// back on after StopFinger or PauseFinger hid it.
void GuideMask::ResetPose() {
    engine::Node* image = imageFinger->GetNode();
    finger->localPosition = _fingerEntry;
    finger->SetActive(true);
    image->localPosition = _poseImage;
    image->localScale = {1, 1, 1};
    SetFingerSprite(fingerSpirte1);
    HideRipple();
}

engine::SequencePtr GuideMask::NewSequence() {
    engine::SequencePtr seq = GetApp().Tweens().Sequence(GetNode());
    seq->SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false);
    return seq;
}

void GuideMask::AppendPress(engine::Sequence& seq) {
    engine::TweenManager& tweens = GetApp().Tweens();
    engine::Node* image = imageFinger->GetNode();
    // Goes from full size to 0.95, swaps the sprite, then on to 0.9, in two steps of 0.05 s.
    // PRESS_NUDGE_AT counts on the first of them following the pick-up move directly.
    seq.Append(tweens.Scale(image, PRESS_SCALE_1, PRESS_STEP_TIME))
        .AppendCallback([this] { SetFingerSprite(fingerSpirte2); })
        .Append(tweens.Scale(image, PRESS_SCALE_2, PRESS_STEP_TIME));
}

void GuideMask::StartFinger(int /*curStep*/) {
    if (!Wired()) return;
    CaptureLayout();
    StopFinger();
    engine::TweenManager& tweens = GetApp().Tweens();
    engine::Node* image = imageFinger->GetNode();
    _fingerEntry = vecStart + DRAG_ENTRY;
    // Hand and ripple get the same offset, so the ripple keeps its place relative to the
    // fingertip.
    _poseImage = _imageBase + dragPressOffset;
    _poseRipple = _lighCirclePosition + dragPressOffset;
    ResetPose();

    engine::SequencePtr seq = NewSequence();
    seq->Append(tweens.Move(finger, vecStart + DRAG_PICK, TO_PICK_TIME));
    AppendPress(*seq);
    seq->AppendCallback([this] {
           lightCircle->localPosition = _poseRipple;
           lightCircle->localScale = {RIPPLE_SMALL, RIPPLE_SMALL, RIPPLE_SMALL};
           lightCircle->SetActive(true);
           lightCircle->alpha = 0;
       })
        .Append(tweens.Fade(lightCircle, 1, PRESS_RIPPLE_FADE_TIME))
        .Join(tweens.Scale(lightCircle, 1, PRESS_RIPPLE_GROW_TIME))
        .AppendInterval(HOLD_TIME)
        .AppendCallback([this] {
            // The ripple sits inside the finger and would travel along with the drag, so it is
            // made invisible first.
            lightCircle->alpha = 0;
            lightCircle->localScale = {RIPPLE_SMALL, RIPPLE_SMALL, RIPPLE_SMALL};
        })
        .Append(tweens.Move(finger, vecTarget + DRAG_DROP, DRAG_TIME))
        .Append(tweens.Scale(image, 1, UNPRESS_TIME))
        .AppendCallback([this] {
            lightCircle->alpha = 0;
            lightCircle->localScale = {RIPPLE_SMALL, RIPPLE_SMALL, RIPPLE_SMALL};
            // The release ripple shows 20 units above the place of the press ripple.
            lightCircle->localPosition = _poseRipple + RELEASE_RIPPLE;
            SetFingerSprite(fingerSpirte1);
        })
        .Append(tweens.Fade(lightCircle, RELEASE_RIPPLE_ALPHA, RELEASE_RIPPLE_TIME))
        .Join(tweens.Scale(lightCircle, 1, RELEASE_RIPPLE_TIME))
        .Append(tweens.Move(image, _poseImage + RELEASE_NUDGE, NUDGE_TIME))
        .AppendInterval(REST_TIME)
        .AppendCallback([this] {
            lightCircle->alpha = 0;
            lightCircle->localScale = {RIPPLE_SMALL, RIPPLE_SMALL, RIPPLE_SMALL};
            finger->localPosition = _fingerEntry;
        })
        // Last, so that it does not push the steps after it later.
        .Insert(PRESS_NUDGE_AT, tweens.Move(image, _poseImage + PRESS_NUDGE, NUDGE_TIME));
    _fingerSeq = std::move(seq);
}

void GuideMask::StartFingerPos(int /*curStep*/) {
    if (!Wired()) return;
    CaptureLayout();
    StopFinger();
    engine::TweenManager& tweens = GetApp().Tweens();
    engine::Node* image = imageFinger->GetNode();
    _fingerEntry = vecStart + POS_ENTRY;
    // The hold-box loop leaves out dragPressOffset and keeps the scene's own placing.
    _poseImage = _imageBase;
    _poseRipple = _lighCirclePosition;
    ResetPose();

    engine::SequencePtr seq = NewSequence();
    seq->AppendCallback([this] { SetFingerSprite(fingerSpirte1); })
        .Append(tweens.Move(finger, vecStart + POS_PICK, TO_PICK_TIME));
    AppendPress(*seq);
    // The box lies at the screen's lower edge: the whole hand stays inside it,
    // however low the box sits, rather than reaching below the screen.
    engine::Vec3 target = vecTarget + POS_PICK;
    const float handBottom = _poseImage.y - image->size.y * 0.5f;
    // The image's lower edge is handBottom away from the finger, so the finger may go no lower
    // than _targetFloor - handBottom. With a floor of -665 and a handBottom of -150 that is -515,
    // and a target of -525 is raised to it. Before UpdatePointer1 has run, the floor of -1e9
    // leaves ordinary targets unchanged.
    target.y = std::max(target.y, _targetFloor - handBottom);
    seq->AppendInterval(HOLD_TIME)
        .Append(tweens.Move(finger, target, DRAG_TIME))
        .Append(tweens.Scale(image, 1, UNPRESS_TIME))
        .Append(tweens.Move(image, _poseImage + RELEASE_NUDGE, NUDGE_TIME))
        .AppendInterval(REST_TIME)
        .Insert(PRESS_NUDGE_AT, tweens.Move(image, _poseImage + PRESS_NUDGE, NUDGE_TIME));
    _fingerSeq = std::move(seq);
}

void GuideMask::StopFinger() {
    if (_fingerSeq) {
        _fingerSeq->Kill();
        _fingerSeq.reset();
    }
    // Checked one by one, since this may be called on a node whose wiring is incomplete.
    if (finger) finger->SetActive(false);
    if (lightCircle) HideRipple();
}

void GuideMask::PauseFinger() {
    // A sequence is stored only after Wired() has passed, so its presence stands in for the
    // pointer checks here and in ResumeFinger.
    if (!_fingerSeq) return;
    _fingerSeq->Pause();
    finger->SetActive(false);
    HideRipple();
}

void GuideMask::ResumeFinger() {
    if (!_fingerSeq) return;
    _fingerSeq->Restart();
    ResetPose();
}

}  // namespace Tessaroo
