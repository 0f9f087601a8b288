#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/EdgeShades.h"

namespace engine {
class Animator;
class Image;
class Node;
class RigidBody;
}  // namespace engine

namespace Tessaroo {

class IceBreakEffect;

// One wooden square, in a piece or on the board: its look (normal or grey),
// its four edge shades, its ice, and the effects of being placed, previewed
// for clearing and cleared. Cells come from and go back to the GridPool.
class WoodGrid : public engine::Behaviour {
public:
    static constexpr int GRID_LAYER = 10;
    // Local depth of a cell raised as part of a line the preview would clear.
    static constexpr float PRE_SHOW_Z = -0.8f;
    // The cameras are orthographic, so a raised cell would look no different:
    // its picture grows a little instead, as it would coming closer.
    static constexpr float RAISED_LOOK_SCALE = 1.1f;
    static constexpr double ICE_BREAK_DELAY = 0.25;
    static constexpr double FALL_DELAY_EVEN = 0.05;
    static constexpr double FALL_DELAY_ODD = 0.1;
    static constexpr double DIE_DELAY = 1.05;
    static constexpr float REVIVE_RAISE_TIME = 0.5f;
    // Pieces of the splinter burst that fly when half the ice is left; all fly
    // when the last of it goes.
    static constexpr int CHIP_SHARDS = 3;
    // Where the model rests while the cell is not falling.
    static constexpr engine::Vec3 MODEL_REST_POSITION{0.0f, -0.3f, 0.0f};
    static constexpr engine::Vec3 MODEL_REST_ROTATION{-90.0f, 0.0f, 0.0f};

    static constexpr const char* STATE_PUT_DOWN = "woodblock_fangzhi";
    static constexpr const char* STATE_CLEAR_PRE_REVIVE = "woodblock_yuxiaochu_fuhuo";
    static constexpr const char* STATE_ICE_MAKER = "Ice-Maker";
    static constexpr const char* DEFAULT_LIT_SPRITE = "Sprites/wood_cell_lit";

    // Wired in the cell template.
    engine::Node* model = nullptr;
    engine::Image* mesh = nullptr;  // found under the model when not wired
    // The picture's scale: RAISED_LOOK_SCALE while raised, else 1.
    float PictureScale() const;
    // The picture a raised cell shows instead of its own, so the lines about
    // to clear light up rather than only grow.
    std::string litSprite = DEFAULT_LIT_SPRITE;
    // The edge shades: each node says whether its shade shows and how it
    // looks (its image's colour, its width); the picture draws them as its
    // edges (Image::edges), so a settled cell is one item and the shades'
    // holder stays off.
    engine::Node* bottomShade = nullptr;
    engine::Node* topShade = nullptr;
    engine::Node* leftShade = nullptr;
    engine::Node* rightShade = nullptr;
    engine::Node* imgIceAll = nullptr;
    engine::Node* imgIceHalf = nullptr;
    engine::Animator* aniIce = nullptr;
    engine::Animator* aniWood = nullptr;
    engine::Node* goIce1 = nullptr;
    engine::Node* goIce2 = nullptr;
    // The bursts on the two break effects, made on Awake when the template
    // has none: splinters on goIce1, a frost puff on goIce2.
    IceBreakEffect* Shards() const { return _shards; }
    IceBreakEffect* Frost() const { return _frost; }

    void SetShadeActive(bool isShow);
    void SetBottomShadeActive(bool isShow);
    void SetTopShadeActive(bool isShow);
    void SetLeftShadeActive(bool isShow);
    void SetRightShadeActive(bool isShow);
    void SetLayer(int iLayer);

    void SetGray(bool gray);
    bool IsGray() const { return _isGray; }
    bool IsStar() const { return _isStar; }

    // 2 full ice, 1 half ice, 0 or below none. Ice appearing on a cell
    // without ice plays its arrival.
    void SetIceState(int iceState);
    void SetIceStateDelay(int iceState, float delay);
    int GetIceState() const { return iIceState; }

    // A line through this cell cleared. Ice only weakens, 0.25 s later; plain
    // wood falls in the wave of its clear index and is back in the pool 1.05 s
    // after the call.
    void Die(int clearIndex);
    void BreakIce();
    // The fall: a random push at a random point, then free physics.
    void PlayDropEffect();
    // Back to the pool, with everything a fall or a round changed undone.
    // Pending delayed calls are dropped, so a cell reset early never comes
    // back a second time.
    void OnDie();

    void PreShowClearLine();
    void FinishPreShowClearLine();
    bool IsPreShow() const { return _preShow; }
    // Shows the lit picture (raised as part of a line the preview would clear).
    bool IsLit() const;

    void PlayPutDown();
    void PlayClearPreByRevive();

    engine::RigidBody* Body() const { return _rigidbody; }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;

private:
    void SetPictureScale(float scale);
    void ResolveParts();
    // Reads the shades' looks off their nodes once, then draws them on the picture.
    void TakeOverShades();
    // The picture's edges as the shade nodes now say.
    void ApplyShades();
    void AttachBreakEffects();
    // Leaves the animator at its current clip's last pose, so nothing a clip
    // moved stays half-way when the cell is reused.
    static void FinishClip(engine::Animator* animator);
    static void SetNodeActive(engine::Node* node, bool active);
    // The ice's holder is on only while the cell has ice or its ice breaks:
    // a plain cell's frame neither walks nor draws anything of it.
    engine::Node* IceRoot() const;
    void ShowIce(bool shown);

    engine::RigidBody* _rigidbody = nullptr;
    IceBreakEffect* _shards = nullptr;
    IceBreakEffect* _frost = nullptr;
    engine::EdgeShades _shadeLooks;  // every shade shown
    bool _isGray = false;
    bool _preShow = false;
    std::string _unlitSprite;  // the picture to return to when lowered
    bool _isStar = false;      // star cells are switched off in this game
    int iIceState = 0;
};

}  // namespace Tessaroo
