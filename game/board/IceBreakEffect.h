#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Tessaroo {

// A burst of ice pieces, the pieces being the node's children: each flies
// out from the centre along its rest offset, turns, changes size and fades,
// then the effect hides itself. Switching the node on again starts it over,
// which is how a cell restarts it on every break.
class IceBreakEffect : public engine::Behaviour {
public:
    struct Motion {
        float duration = 0.5f;
        float distance = 0.0f;  // how far a piece travels from its rest offset
        float gravity = 0.0f;   // pull down, in units per second squared
        float spin = 0.0f;      // degrees over the burst, every other piece the other way
        float startScale = 1.0f;
        float endScale = 1.0f;
        float fadeFrom = 0.0f;  // fraction of the burst after which the pieces fade out
    };

    // Splinters thrown off and dropping away.
    static constexpr Motion SHARDS{0.55f, 0.34f, 2.4f, 220.0f, 1.0f, 0.55f, 0.35f};
    // A ring of frost puffing out.
    static constexpr Motion FROST{0.4f, 0.0f, 0.0f, 30.0f, 0.55f, 1.45f, 0.15f};

    void SetMotion(const Motion& motion) { _motion = motion; }
    const Motion& GetMotion() const { return _motion; }
    // How many pieces fly, in child order; the others stay hidden. Below 0: all.
    void SetPieceCount(int count) { _pieceCount = count; }
    int ShownPieces() const;

    bool IsPlaying() const;
    float Elapsed() const { return _time; }

    bool NeedsFrames() const override { return IsPlaying(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update(float deltaTime) override;

private:
    struct Piece {
        engine::Node* node = nullptr;
        engine::Vec3 rest;
        float restAngle = 0.0f;
        float restScale = 1.0f;
    };

    void Pose();

    Motion _motion{SHARDS};
    std::vector<Piece> _pieces;
    int _pieceCount = -1;
    float _time = 0.0f;
};

}  // namespace Tessaroo
