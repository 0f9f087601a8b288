/*
 * Shows a praise picture for a clearing drop and hides its node when the animation ends.
 * PlayEffect ends a running sequence, picks the pictures, word and position by line count,
 * schedules the sound by name, then hands over to PlayFly when the round needs its guide shown and
 * to PlayFade otherwise. The fade sequence is kept and restarted, while the flight is built anew
 * because its target is asked for each time. Both end in Hide, which Dismiss also calls to finish
 * early.
 */
#include "game/round/FloatingEffect.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/round/IScoreRound.h"
#include "game/round/SpriteSize.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

namespace {

// The praise operation for each line count (index L - 1); one line says nothing.
constexpr std::array<const char*, FloatingEffect::MAX_LINES> PRAISE_CALLS = {
    nullptr,        "PlayGoodMusic", "PlayCoolMusic", "PlayExcellentMusic", "PlayAmazingMusic",
    "PlayMaxMusic",
};

}  // namespace

FloatingEffect::FloatingEffect() {
    // These names must match the entries of PRAISE_CALLS, since PlayEffect schedules the sounds by
    // name.
    Bind("PlayGoodMusic", [this] { PlayGoodMusic(); });
    Bind("PlayCoolMusic", [this] { PlayCoolMusic(); });
    Bind("PlayExcellentMusic", [this] { PlayExcellentMusic(); });
    Bind("PlayAmazingMusic", [this] { PlayAmazingMusic(); });
    Bind("PlayMaxMusic", [this] { PlayMaxMusic(); });
}

void FloatingEffect::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("imgScore", imgScore);
    fields.Wire("imgEffect", imgEffect);
    fields.Wire("goEff", goEff);
    fields.Field("scoreSprites", scoreSprites);
    fields.Field("effectSprites", effectSprites);
    fields.Wire("txtWords", txtWords);
    fields.Field("vecScore1", vecScore1);
    fields.Field("vecScore2", vecScore2);
}

void FloatingEffect::Awake() {
    ReadSizes();
}

// Once, so a praise never touches a file.
void FloatingEffect::ReadSizes() {
    if (_sizesRead) return;
    // Set before the reading starts, so a sprite that fails is reported once and not tried again
    // with every praise.
    _sizesRead = true;
    auto read = [this](const std::vector<std::string>& sprites,
                       std::vector<std::optional<engine::Vec2>>& sizes) {
        sizes.clear();
        for (const std::string& sprite : sprites) {
            std::string error;
            // An entry is added even when the read fails, which keeps each size at the same index
            // as its sprite.
            sizes.push_back(ReadSpriteSize(GetApp().GetResources(), sprite, error));
            if (!sizes.back()) {
                GetApp().Extension<engine::Log>().Printf("FloatingEffect on %s: %s\n",
                                                         GetNode()->Path().c_str(), error.c_str());
                _problems.push_back(std::move(error));
            }
        }
    };
    read(scoreSprites, _scoreSizes);
    read(effectSprites, _effectSizes);
}

engine::Animator* FloatingEffect::Ani() {
    if (!_ani) _ani = GetNode()->GetComponent<engine::Animator>();
    return _ani;
}

void FloatingEffect::ShowSprite(engine::Image* image, const std::vector<std::string>& sprites,
                                const std::vector<std::optional<engine::Vec2>>& sizes, int index) {
    // A missing image or an index outside the list leaves the picture as it was.
    if (!image || index < 0 || index >= static_cast<int>(sprites.size())) return;
    const auto at = static_cast<std::size_t>(index);
    image->sprite = sprites[at];
    // With no known size the node keeps the one it has.
    if (at < sizes.size() && sizes[at]) image->GetNode()->size = *sizes[at];
}

void FloatingEffect::PlayEffect(int lineCount, int /*score*/, engine::Vec3 /*pos*/) {
    if (lineCount < 1) return;
    // No picture exists past six lines; such a drop praises as six do.
    const int lines = std::min(lineCount, MAX_LINES);
    // PlayFly needs this parent to express the flight's target in the score picture's own local
    // space.
    if (!tranParent && imgScore) tranParent = imgScore->GetNode()->Parent();
    // Both sequences must be ended before the node is activated below: their completion hides the
    // node, and would otherwise take the new praise off the screen.
    if (_scoreSeq && _scoreSeq->IsPlaying()) _scoreSeq->Complete();
    if (_flySeq && _flySeq->IsPlaying()) _flySeq->Complete();

    GetNode()->SetActive(true);
    ReadSizes();
    ShowSprite(imgScore, scoreSprites, _scoreSizes, lines - 1);
    ShowWord(lines);
    if (goEff) goEff->SetActive(lines > 1);
    engine::Node* scoreNode = imgScore ? imgScore->GetNode() : nullptr;
    if (lines > 1) {
        if (engine::Animator* ani = Ani()) ani->Play(STATE_COMPLIMENTS);
        // Two lines use entry 0, three use 1, four use 2, and both five and six use 3.
        ShowSprite(imgEffect, effectSprites, _effectSizes, std::min(3, lines - 2));
        if (scoreNode) scoreNode->localPosition = vecScore1;
    } else if (scoreNode) {
        scoreNode->localPosition = vecScore2;
    }

    // Three lines, for example, read entry 2 and schedule PlayCoolMusic; a single line reads the
    // null entry and stays silent.
    if (const char* call = PRAISE_CALLS[static_cast<std::size_t>(lines - 1)]) {
        Invoke(call, SOUND_DELAY);
    }

    if (_round && _round->NeedShowGuide()) {
        PlayFly();
        return;
    }
    PlayFade();
}

void FloatingEffect::PlayFly() {
    engine::Node* scoreNode = imgScore ? imgScore->GetNode() : nullptr;
    if (!scoreNode) return;
    // The fade may have left it transparent.
    scoreNode->alpha = 1;
    engine::TweenManager& tweens = GetApp().Tweens();
    _flySeq = tweens.Sequence(GetNode());
    // The picture swells to 1.5, settles at 1.2, then shrinks to 0.78 on its way: 0.2 + 0.1 + 0.7
    // = 1 second in all.
    _flySeq->Append(tweens.Scale(scoreNode, FLY_POP, FLY_POP_TIME))
        .Append(tweens.Scale(scoreNode, FLY_SETTLE, FLY_SETTLE_TIME));
    engine::Node* target = _round ? _round->ActiveScoreNode() : nullptr;
    if (target && tranParent) {
        // The target may sit under another parent, so its world position is converted into the
        // space in which the picture's localPosition is measured.
        engine::Vec3 local =
            tranParent->LocalToWorld().Inverse().TransformPoint(target->WorldPosition());
        // Keeps the picture's own depth, so the flight changes only x and y.
        local.z = scoreNode->localPosition.z;
        auto move = tweens.Move(scoreNode, local, FLY_TIME);
        move->SetEase(engine::Ease::InBack);
        _flySeq->Append(move).Join(tweens.Scale(scoreNode, FLY_SCALE, FLY_TIME));
    } else {
        // With no target or parent the picture shrinks where it stands, and the sequence still
        // completes and hides it.
        _flySeq->Append(tweens.Scale(scoreNode, FLY_SCALE, FLY_TIME));
    }
    _flySeq->OnComplete([this, scoreNode] {
        // The flight ends at scale 0.78 and PlayFade never sets the scale, so a later praise would
        // appear too small without this.
        scoreNode->localScale = {1, 1, 1};
        Hide();
    });
}

void FloatingEffect::PlayFade() {
    engine::Node* scoreNode = imgScore ? imgScore->GetNode() : nullptr;
    if (!scoreNode) return;
    // Still active after it has ended because auto-kill is off, so one sequence serves every later
    // fade. A full run takes 0.3 + 0.5 + 0.5 = 1.3 seconds.
    if (_scoreSeq && _scoreSeq->IsActive()) {
        _scoreSeq->Restart();
        return;
    }
    engine::TweenManager& tweens = GetApp().Tweens();
    _scoreSeq = tweens.Sequence(GetNode());
    _scoreSeq->Append(tweens.Fade(scoreNode, 1, FADE_IN))
        .AppendInterval(FADE_HOLD)
        .Append(tweens.Fade(scoreNode, 0, FADE_OUT));
    _scoreSeq->SetAutoKill(false);
    _scoreSeq->OnComplete([this] { Hide(); });
}

void FloatingEffect::ShowWord(int lines) {
    for (std::size_t i = 0; i < txtWords.size(); ++i) {
        // Sets each word on or off, so the previous one disappears: for three lines only entry 2
        // stays on. Null entries are skipped.
        if (txtWords[i]) txtWords[i]->GetNode()->SetActive(static_cast<int>(i) == lines - 1);
    }
}

bool FloatingEffect::IsShowing() const {
    return GetNode()->ActiveInHierarchy();
}

void FloatingEffect::Dismiss() {
    // A praise that is already off needs nothing ended or hidden.
    if (!GetNode()->ActiveSelf()) return;
    if (_scoreSeq && _scoreSeq->IsPlaying()) _scoreSeq->Complete();
    if (_flySeq && _flySeq->IsPlaying()) _flySeq->Complete();
    // Called directly as well, so the node goes off even when neither sequence was playing.
    Hide();
}

void FloatingEffect::Hide() {
    GetNode()->SetActive(false);
}

void FloatingEffect::PlayGoodMusic() {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::Good);
}

void FloatingEffect::PlayCoolMusic() {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::Cool);
}

void FloatingEffect::PlayExcellentMusic() {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::Excellent);
}

void FloatingEffect::PlayAmazingMusic() {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::Amazing);
}

void FloatingEffect::PlayMaxMusic() {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::Amazing);
}

}  // namespace Tessaroo
