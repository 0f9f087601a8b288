#include "game/round/IncreaseScore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/tween/TweenManager.h"
#include "game/board/WoodConfig.h"
#include "game/challenge/TrophyConfig.h"
#include "game/playerdata/UserData.h"
#include "game/round/IScoreRound.h"
#include "game/round/RoundLinks.h"
#include "game/services/AnalyticsServices.h"
#include "game/util/SaturatingAdd.h"
#include "game/util/SoundSink.h"
#include "game/util/TextEntries.h"

namespace Tessaroo {

void IncreaseScore::Awake() {
    _scoreTxt = GetNode()->GetComponent<engine::Text>();
}

// A challenge counter may be asked before its node was ever active.
engine::Text* IncreaseScore::ScoreText() {
    if (!_scoreTxt) _scoreTxt = GetNode()->GetComponent<engine::Text>();
    return _scoreTxt;
}

bool IncreaseScore::IsCounting() const {
    return _scoreTweener && _scoreTweener->IsPlaying();
}

void IncreaseScore::StopCountUp() {
    if (_scoreTweener) _scoreTweener->Kill();
    _scoreTweener.reset();
}

void IncreaseScore::InitScore() {
    StopCountUp();
    const UserData& data = GetApp().Extension<UserData>();
    _bestScore = data.ClassicBestScore();
    const bool challenge = _round && _round->GetGameType() == WoodConfig::GameType::Challenge;
    _targetScore = challenge ? 0 : data.ClassicCurScore();
    _goalReached = false;
    if (engine::Text* text = ScoreText()) text->text = std::to_string(_targetScore);
}

void IncreaseScore::SetCurScore(int score) {
    StopCountUp();
    _targetScore = score;
    if (engine::Text* text = ScoreText()) text->text = std::to_string(score);
}

int IncreaseScore::ShownScore() {
    engine::Text* text = ScoreText();
    if (!text) return _targetScore;
    // Whatever else a designer left in the text counts from 0.
    return TextEntries::ParseInt(text->text).value_or(0);
}

void IncreaseScore::ShowCount(float value) {
    // A float holds a large score only roughly (and may round past the int
    // range): the count ends on the exact score.
    const int whole = value >= static_cast<float>(_targetScore)
                          ? _targetScore
                          : static_cast<int>(std::clamp<double>(std::floor(value),
                                                                std::numeric_limits<int>::min(),
                                                                std::numeric_limits<int>::max()));
    const std::string shown = std::to_string(whole);
    if (engine::Text* text = ScoreText()) text->text = shown;
    // A beaten best follows the score, but never shows less than the old best
    // on the way up past it.
    engine::Text* best = _round ? _round->BestScoreText() : nullptr;
    const int storedBest = GetApp().Extension<UserData>().ClassicBestScore();
    if (best && storedBest < _targetScore && whole > storedBest) best->text = shown;
}

void IncreaseScore::AddScore(int score) {
    engine::App& app = GetApp();
    UserData& data = app.Extension<UserData>();
    // A score held at the top of the range rather than wrapped to a negative one.
    _targetScore = SaturatingAdd(_targetScore, score);
    data.SetTodayPlayScore(SaturatingAdd(data.TodayPlayScore(), score));

    const bool small = score <= SMALL_SCORE;
    const double celebrateAt = small ? SHORT_CELEBRATE : LONG_CELEBRATE;
    if (_round) {
        const auto type = _round->GetGameType();
        if (type == WoodConfig::GameType::Default && !_round->NeedShowGuide()) {
            _round->AddPointProgress(score);
            if (_bestScore > 0 && _targetScore > _bestScore && _round->NeedShowRecordBest()) {
                _round->SetGotBest();
                Invoke(CELEBRATE_CALL, celebrateAt, [this] {
                    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::NewRecord);
                    if (_round) _round->PlayNewRecordAni();
                });
            }
        }
        // Tested on every addition, but a round is won once: a later drop
        // must not celebrate, count or close the door a second time.
        if (type == WoodConfig::GameType::Challenge && !_goalReached &&
            _targetScore >= app.Extension<WoodConfig>().CHALLENGE_SCORE_NEED) {
            ReachChallengeGoal(celebrateAt);
        }
    }

    StopCountUp();
    const float from = static_cast<float>(ShownScore());
    _scoreTweener = app.Tweens().Number(
        from, static_cast<float>(_targetScore), small ? SHORT_COUNT_UP : LONG_COUNT_UP,
        [this](float value) { ShowCount(value); }, GetNode());
}

void IncreaseScore::ReachChallengeGoal(double celebrateAt) {
    engine::App& app = GetApp();
    UserData& data = app.Extension<UserData>();
    _goalReached = true;
    _round->SetPlayChallengeAni(true);
    Invoke(CHALLENGE_CELEBRATE_CALL, celebrateAt, [this] {
        if (_round) _round->PlayChallengeSuccessAni();
    });
    Invoke(CHALLENGE_CLOSE_CALL, celebrateAt + CHALLENGE_CLOSE_AFTER, [this] { CloseChallenge(); });
    if (AnalyticsServices* services = AnalyticsServices::Find(app)) {
        services->Events().PutEvent(
            "challenge_win",
            AnalyticsParams{{"challenge_round", std::to_string(data.RoundChallengeSuc())},
                            {"score", std::to_string(_targetScore / 100)}});
    }
    data.SetRoundChallengeSuc(data.RoundChallengeSuc() + 1);
    data.SetTodayPlayCount(data.TodayPlayCount() + 1);
}

void IncreaseScore::CloseChallenge() {
    if (!_round) return;
    _round->CloseDoor();
    if (SaveChallengeData()) {
        ShowDateCrownAni();
    } else {
        ShowChallengeResult();
    }
}

bool IncreaseScore::SaveChallengeData() {
    return TrophyConfig::Instance(GetApp()).SaveChallengeData();
}

void IncreaseScore::ShowDateCrownAni() {
    engine::App& app = GetApp();
    const auto& show = app.Extension<RoundLinks>().showDateCrownAni;
    engine::Node* crown = _round ? _round->ChallengeCrown() : nullptr;
    // Without a calendar to fly into, the win goes on to its result.
    if (!show || !crown) {
        ShowChallengeResult();
        return;
    }
    crown->SetActive(true);
    if (engine::Node* mask = crown->Find("Mask")) {
        app.Tweens().Kill(mask);
        app.Tweens().Fade(mask, CROWN_MASK_ALPHA, CROWN_MASK_TIME);
    }
    show(crown);
}

void IncreaseScore::ShowChallengeResult() {
    if (_round) _round->ShowChallengeResult();
}

}  // namespace Tessaroo
