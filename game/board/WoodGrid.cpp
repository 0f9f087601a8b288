/*
 * Runs one wooden cell from creation through preview, ice, clearing and reuse. Awake finds the
 * parts, copies the four shade nodes' looks into the picture's edges and sets the layer. Die
 * either weakens the ice and leaves the cell in place, or schedules a physics fall followed by
 * OnDie, which undoes the changes and returns the cell to the pool. Delayed steps run through
 * Invoke, so the CancelInvoke in OnDie is what stops them from reaching a reused cell. The ice
 * level in iIceState decides which path Die takes.
 */
#include "game/board/WoodGrid.h"

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Image.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/board/Globals.h"
#include "game/board/GridPool.h"
#include "game/board/IceBreakEffect.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

void WoodGrid::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("model", model);
    fields.Wire("mesh", mesh);
    fields.Wire("bottomShade", bottomShade);
    fields.Wire("topShade", topShade);
    fields.Wire("leftShade", leftShade);
    fields.Wire("rightShade", rightShade);
    fields.Wire("imgIceAll", imgIceAll);
    fields.Wire("imgIceHalf", imgIceHalf);
    fields.Wire("aniIce", aniIce);
    fields.Wire("aniWood", aniWood);
    fields.Wire("goIce1", goIce1);
    fields.Wire("goIce2", goIce2);
    fields.Field("litSprite", litSprite);
}

void WoodGrid::Awake() {
    // The order matters: the shades need the mesh found here, and SetShadeActive draws from the
    // looks that TakeOverShades has stored.
    ResolveParts();
    TakeOverShades();
    AttachBreakEffects();
    SetShadeActive(true);
    SetLayer(GRID_LAYER);
}

void WoodGrid::AttachBreakEffects() {
    auto attach = [](engine::Node* node, const IceBreakEffect::Motion& motion) {
        // The null is cast because both returns of the lambda must deduce to the same pointer
        // type.
        if (!node) return static_cast<IceBreakEffect*>(nullptr);
        IceBreakEffect* effect = node->GetComponent<IceBreakEffect>();
        if (!effect) {
            effect = node->AddComponent<IceBreakEffect>();
            // Only an effect added here gets this motion; one already on the node keeps its own
            // settings.
            effect->SetMotion(motion);
        }
        return effect;
    };
    _shards = attach(goIce1, IceBreakEffect::SHARDS);
    _frost = attach(goIce2, IceBreakEffect::FROST);
}

void WoodGrid::ResolveParts() {
    // Parts already wired or found are kept, so the fall and the reset can call this again at
    // little cost.
    if (!model) return;
    if (!_rigidbody) _rigidbody = model->GetComponent<engine::RigidBody>();
    if (!mesh) mesh = model->GetComponentInChildren<engine::Image>();
}

void WoodGrid::TakeOverShades() {
    if (!mesh) return;
    using Side = engine::EdgeShades::Side;
    const engine::Vec2 size = mesh->GetNode()->size;
    const struct {
        engine::Node* node;
        Side side;
    } shades[] = {{bottomShade, Side::BOTTOM},
                  {topShade, Side::TOP},
                  {leftShade, Side::LEFT},
                  {rightShade, Side::RIGHT}};
    for (const auto& shade : shades) {
        if (!shade.node) continue;
        auto* image = shade.node->GetComponent<engine::Image>();
        if (!image) continue;
        // A side shade is measured by its width against the picture's width, a top or bottom one
        // by its height against the picture's height. A left shade 10 wide on a picture 100 wide
        // passes 10 and 100.
        const bool across = shade.side == Side::LEFT || shade.side == Side::RIGHT;
        _shadeLooks.Set(shade.side, image->color, across ? shade.node->size.x : shade.node->size.y,
                        across ? size.x : size.y);
        // Drawn by the picture from now on, never twice.
        image->SetEnabled(false);
    }
}

void WoodGrid::ApplyShades() {
    if (!mesh) return;
    // Works on a copy, so hiding a shade zeroes its share only in what is drawn and the stored
    // look is there when it shows again.
    engine::EdgeShades shown = _shadeLooks;
    // Indexed by side number, so this order has to match the engine's numbering of the sides.
    const engine::Node* nodes[] = {bottomShade, topShade, leftShade, rightShade};
    for (int side = 0; side < engine::EdgeShades::SIDES; ++side) {
        if (!nodes[side] || !nodes[side]->ActiveSelf()) shown.share[side] = 0;
    }
    mesh->edges = shown;
}

void WoodGrid::SetNodeActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

void WoodGrid::SetShadeActive(bool isShow) {
    SetBottomShadeActive(isShow);
    SetTopShadeActive(isShow);
    SetLeftShadeActive(isShow);
    SetRightShadeActive(isShow);
}

void WoodGrid::SetBottomShadeActive(bool isShow) {
    SetNodeActive(bottomShade, isShow);
    ApplyShades();
}

void WoodGrid::SetTopShadeActive(bool isShow) {
    SetNodeActive(topShade, isShow);
    ApplyShades();
}

void WoodGrid::SetLeftShadeActive(bool isShow) {
    SetNodeActive(leftShade, isShow);
    ApplyShades();
}

void WoodGrid::SetRightShadeActive(bool isShow) {
    SetNodeActive(rightShade, isShow);
    ApplyShades();
}

namespace {

void SetLayerDeep(engine::Node* node, int layer) {
    if (!node) return;
    node->layer = layer;
    for (std::size_t i = 0; i < node->ChildCount(); ++i) SetLayerDeep(node->Child(i), layer);
}

}  // namespace

void WoodGrid::SetLayer(int iLayer) {
    GetNode()->layer = iLayer;
    // The picture may sit on a child of the model; it draws on the same layer.
    engine::Node* parts[] = {model,       mesh ? mesh->GetNode() : nullptr,
                             bottomShade, topShade,
                             leftShade,   rightShade,
                             imgIceAll,   imgIceHalf};
    for (engine::Node* part : parts) {
        if (part) part->layer = iLayer;
    }
    // The break bursts and the frost of the ice's arrival are seen by the
    // cells' camera too, or they would draw somewhere else entirely.
    for (engine::Node* effect : {goIce1, goIce2}) SetLayerDeep(effect, iLayer);
    if (aniIce) SetLayerDeep(aniIce->GetNode(), iLayer);
}

void WoodGrid::SetGray(bool gray) {
    // Grey is changed only through this early exit, so code that sets mesh->grey directly would
    // leave the flag out of step.
    if (gray == _isGray) return;
    _isGray = gray;
    if (mesh) mesh->grey = gray;
}

engine::Node* WoodGrid::IceRoot() const {
    // Without an animator the parent of the full-ice picture counts as the holder, which may be
    // the cell's own node; ShowIce checks for that.
    if (aniIce) return aniIce->GetNode();
    return imgIceAll ? imgIceAll->Parent() : nullptr;
}

void WoodGrid::ShowIce(bool shown) {
    engine::Node* ice = IceRoot();
    // Never switches the cell's own node, or hiding the ice would hide the whole cell.
    if (ice && ice != GetNode() && ice->ActiveSelf() != shown) ice->SetActive(shown);
}

void WoodGrid::SetIceState(int iceState) {
    if (iceState > 0) ShowIce(true);
    // Tested before iIceState is overwritten, since the arrival depends on the old level: 0 to 2
    // plays it, 2 to 1 does not. Level 0 leaves the holder on, because the break effects still
    // need it; OnDie turns it off.
    if (iIceState <= 0 && (iceState == 1 || iceState == 2) && aniIce) {
        aniIce->SetEnabled(true);
        aniIce->Play(STATE_ICE_MAKER);
    }
    iIceState = iceState;
    SetNodeActive(imgIceAll, iceState == 2);
    SetNodeActive(imgIceHalf, iceState == 1);
}

void WoodGrid::SetIceStateDelay(int iceState, float delay) {
    Invoke("SetIceState", delay, [this, iceState] { SetIceState(iceState); });
}

void WoodGrid::Die(int clearIndex) {
    // An iced cell returns before OnDie is scheduled, so it stays on the board with one level
    // less.
    if (iIceState > 0) {
        Invoke("BreakIce", ICE_BREAK_DELAY, [this] { BreakIce(); });
        return;
    }
    // Both delays count from this call. Index 4 falls after 0.05 s and index 5 after 0.1 s, and
    // both are reset at 1.05 s.
    const double fallDelay = clearIndex % 2 == 0 ? FALL_DELAY_EVEN : FALL_DELAY_ODD;
    Invoke("PlayDropEffect", fallDelay, [this] { PlayDropEffect(); });
    Invoke("OnDie", DIE_DELAY, [this] { OnDie(); });
}

void WoodGrid::BreakIce() {
    // An arrival still popping in would freeze half-way once disabled.
    if (aniIce && aniIce->IsPlaying()) FinishClip(aniIce);
    // Lowered first, because the shard count below reads the new level: 2 to 1 gives a chip of 3
    // pieces, 1 to 0 passes -1 for the full burst.
    SetIceState(iIceState - 1);
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::Ice_Broken);
    if (aniIce) aniIce->SetEnabled(false);
    // A chip when half the ice stays, a shatter when the last of it goes.
    if (_shards) _shards->SetPieceCount(iIceState > 0 ? CHIP_SHARDS : -1);
    // Drawn after its neighbours, so the pieces fly over them, not under.
    GetNode()->SetAsLastSibling();
    // Switching the effects off and on again restarts them.
    ShowIce(true);
    for (engine::Node* effect : {goIce1, goIce2}) {
        SetNodeActive(effect, false);
        SetNodeActive(effect, true);
    }
}

void WoodGrid::FinishClip(engine::Animator* animator) {
    if (!animator || animator->CurrentState().empty()) return;
    // Starts the current clip at its end and stops it there; an animator that has no current state
    // is left alone.
    animator->Play(animator->CurrentState(), 1.0f);
    animator->Stop();
}

void WoodGrid::PlayDropEffect() {
    // Plain wood goes from 0 to -1 here, which still counts as no ice; OnDie sets it back to 0.
    SetIceState(iIceState - 1);
    SetShadeActive(false);
    ResolveParts();
    if (!_rigidbody) return;
    _rigidbody->isKinematic = false;
    // The braces below guarantee left-to-right evaluation, which the arguments of a parenthesised
    // call would not.
    engine::Random& random = GetApp().GetRandom();
    // Drawn in this order, so a seeded run replays the same tumble.
    const engine::Vec3 force{static_cast<float>(random.Range(-250, 250)),
                             static_cast<float>(random.Range(500, 650)),
                             static_cast<float>(random.Range(-300, -250))};
    const float u = random.Range(0.1f, 0.9f);
    const float v = random.Range(0.1f, 0.9f);
    const float w = random.Range(-0.2f, 0.2f);
    // Pushing away from the node's own position gives the body spin as well as speed.
    _rigidbody->AddForceAtPosition(force, GetNode()->WorldPosition() + engine::Vec3{u, v, w});
}

void WoodGrid::OnDie() {
    // Comes first so that a pending fall, ice change or second OnDie cannot fire once the cell is
    // in the pool.
    CancelInvoke();
    SetGray(false);
    SetIceState(0);
    ResolveParts();
    FinishPreShowClearLine();
    // A reused cell must not finish an old clip or a revival raise.
    FinishClip(aniWood);
    FinishClip(aniIce);
    GetNode()->alpha = 1.0f;
    if (_rigidbody) {
        // Kinematic again and without speed, or the next user of the cell would see it go on
        // falling.
        _rigidbody->isKinematic = true;
        _rigidbody->velocity = {};
        _rigidbody->angularVelocity = {};
    }
    // Transparent until the ice arrival clip fades them in again.
    for (engine::Node* overlay : {imgIceAll, imgIceHalf}) {
        if (!overlay) continue;
        overlay->alpha = Globals::Color_Aphla0.a;
        if (auto* image = overlay->GetComponent<engine::Image>()) {
            image->color = {Globals::Color_Aphla0.r, Globals::Color_Aphla0.g,
                            Globals::Color_Aphla0.b, 1.0f};
        }
    }
    for (engine::Node* effect : {goIce1, goIce2}) {
        if (effect && effect->ActiveSelf()) effect->SetActive(false);
    }
    ShowIce(false);
    // Tweens are killed before depth and scale are reset, since a running revival raise would
    // overwrite both. That raise does not set _preShow, so FinishPreShowClearLine alone would not
    // lower the cell.
    GetApp().Tweens().Kill(GetNode());
    if (mesh) GetApp().Tweens().Kill(mesh->GetNode());
    GetNode()->localPosition.z = 0.0f;
    SetPictureScale(1.0f);
    // Handing over is the last step, after every reset; with no pool the node is destroyed
    // instead.
    if (GridPool* pool = GridPool::Instance(GetApp())) {
        pool->Put(this);
    } else {
        GetNode()->Destroy();
    }
}

void WoodGrid::PreShowClearLine() {
    // A second call would store the lit picture as the unlit one, and the cell would stay lit
    // after being lowered.
    if (_preShow) return;
    _preShow = true;
    GetNode()->localPosition.z = PRE_SHOW_Z;
    SetPictureScale(RAISED_LOOK_SCALE);
    if (mesh && !litSprite.empty()) {
        _unlitSprite = mesh->sprite;
        mesh->sprite = litSprite;
    }
}

void WoodGrid::FinishPreShowClearLine() {
    if (!_preShow) return;
    _preShow = false;
    GetNode()->localPosition.z = 0.0f;
    SetPictureScale(1.0f);
    // Puts the old picture back only while the lit one is still showing, so a picture set during
    // the preview is kept.
    if (mesh && !litSprite.empty() && mesh->sprite == litSprite) mesh->sprite = _unlitSprite;
}

bool WoodGrid::IsLit() const {
    return _preShow && mesh && !litSprite.empty() && mesh->sprite == litSprite;
}

float WoodGrid::PictureScale() const {
    // One axis is enough, as SetPictureScale gives all three the same value.
    return mesh ? mesh->GetNode()->localScale.x : 1.0f;
}

void WoodGrid::SetPictureScale(float scale) {
    if (mesh) mesh->GetNode()->localScale = {scale, scale, scale};
}

void WoodGrid::PlayPutDown() {
    if (aniWood) aniWood->Play(STATE_PUT_DOWN);
}

void WoodGrid::PlayClearPreByRevive() {
    // Reaches the same depth and size as PreShowClearLine, but over time and without the lit
    // picture. IsPreShow stays false, so lowering the cell is left to OnDie.
    GetApp().Tweens().MoveZ(GetNode(), PRE_SHOW_Z, REVIVE_RAISE_TIME);
    if (mesh) {
        GetApp().Tweens().Scale(mesh->GetNode(), RAISED_LOOK_SCALE, REVIVE_RAISE_TIME);
    }
    if (aniWood) aniWood->Play(STATE_CLEAR_PRE_REVIVE);
}

}  // namespace Tessaroo
