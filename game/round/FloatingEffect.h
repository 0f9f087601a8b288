#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "game/round/LineIndex.h"

namespace engine {
class Animator;
class Image;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

class IScoreRound;

// The praise shown over the board after a clearing drop: a picture chosen by
// the number of lines cleared at once with its word on the ribbon, a burst
// behind it from two lines on, and the word spoken half a second later. It fades out by itself; in
// the tutorial it flies into the score instead.
class FloatingEffect : public engine::Behaviour {
public:
    static constexpr int MAX_LINES = static_cast<int>(LineIndex::LINE_MAXIMUM);
    static constexpr const char* STATE_COMPLIMENTS = "ComplimentsAnim";
    static constexpr double SOUND_DELAY = 0.5;
    static constexpr float FADE_IN = 0.3f;
    static constexpr float FADE_HOLD = 0.5f;
    static constexpr float FADE_OUT = 0.5f;
    static constexpr float FLY_POP = 1.5f;
    static constexpr float FLY_POP_TIME = 0.2f;
    static constexpr float FLY_SETTLE = 1.2f;
    static constexpr float FLY_SETTLE_TIME = 0.1f;
    static constexpr float FLY_SCALE = 0.78f;
    static constexpr float FLY_TIME = 0.7f;

    // Prefab wiring and data.
    engine::Image* imgScore = nullptr;
    engine::Image* imgEffect = nullptr;
    engine::Node* goEff = nullptr;
    std::vector<std::string> scoreSprites;   // by line count: entry L - 1
    std::vector<std::string> effectSprites;  // entry min(3, L - 2) for L >= 2
    // The words on the ribbon, entry L - 1, children of imgScore so they pop,
    // fade and fly with it; each carries its own size and ink for its ribbon.
    std::vector<engine::Text*> txtWords;
    engine::Vec3 vecScore1{0, 42, 0};  // imgScore's place beside the burst
    engine::Vec3 vecScore2{0, 82, 0};  // imgScore's place for a single line

    FloatingEffect();

    // The controller it asks about the tutorial and the score's place; not owned.
    void SetRound(IScoreRound* round) { _round = round; }

    // Only the line count matters: the praise always shows at its own place.
    void PlayEffect(int lineCount, int score, engine::Vec3 pos);
    // Whether the praise is on screen, fading included.
    bool IsShowing() const;
    // Takes the praise off at once (its sound still comes): a banner that
    // needs the place does not wait for the fade.
    void Dismiss();

    void PlayGoodMusic();
    void PlayCoolMusic();
    void PlayExcellentMusic();
    void PlayAmazingMusic();
    void PlayMaxMusic();

    // Sprites whose size could not be read, one message each.
    const std::vector<std::string>& Problems() const { return _problems; }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;

private:
    engine::Animator* Ani();
    void ReadSizes();
    void ShowSprite(engine::Image* image, const std::vector<std::string>& sprites,
                    const std::vector<std::optional<engine::Vec2>>& sizes, int index);
    void PlayFly();
    void PlayFade();
    void ShowWord(int lines);
    void Hide();

    IScoreRound* _round = nullptr;
    engine::Animator* _ani = nullptr;
    engine::Node* tranParent = nullptr;
    engine::SequencePtr _scoreSeq;
    engine::SequencePtr _flySeq;
    bool _sizesRead = false;
    std::vector<std::optional<engine::Vec2>> _scoreSizes;
    std::vector<std::optional<engine::Vec2>> _effectSizes;
    std::vector<std::string> _problems;
};

}  // namespace Tessaroo
