// The round controller's score, best, coin and goal-tip displays, and the
// saved round.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "game/board/WoodBlock.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/round/ComboEffect.h"
#include "game/round/FloatingEffect.h"
#include "game/round/GameScene.h"
#include "game/round/IncreaseScore.h"
#include "game/round/NewRecordAni.h"
#include "game/round/RoundLinks.h"
#include "game/round/RoundNodes.h"
#include "game/round/SavedRound.h"
#include "game/services/AnalyticsServices.h"
#include "game/tutorial/GuideManager.h"
#include "game/util/SoundSink.h"
#include "game/util/TextEntries.h"

namespace Tessaroo {

using RoundNodes::SetActive;

namespace {

// The best score's colour until the running score reaches it.
constexpr engine::Color COLOR_BEST_DEFAULT{0.34509805f, 0.1764706f, 0.09019608f, 1.0f};
constexpr engine::Color COLOR_BEST_REACHED{1, 1, 1, 1};
constexpr double GOAL_TIP_WAIT = 1.0;
constexpr float GOAL_FLY_TIME = 0.5f;
constexpr float PULSE_TIME = 0.1f;
constexpr float GOLD_EFF_STEP = 0.5f;
constexpr int COIN_FLY_COUNT = 2;
constexpr int COIN_TIMERS = 5;
// Five timers from 1.2 s in steps of 0.11 s: the first fires at 1.2 s, the last at 1.64 s.
constexpr float COIN_TIMER_START = 1.2f;
constexpr float COIN_TIMER_STEP = 0.11f;

engine::Vec3 ToVec3(const Float3& v) {
    return {v.x, v.y, v.z};
}

// Counts digits without the sign: 0 gives 1, 1250 gives 4.
int DecimalDigits(int value) {
    int digits = 1;
    for (int v = value < 0 ? -value : value; v >= 10; v /= 10) ++digits;
    return digits;
}

}  // namespace

bool GameScene::NeedShowGuide() const {
    return Data().NeedShowGuide();
}

// Without a counter the score reads as 0, which the callers here treat like a round that has not
// scored.
int GameScene::GetCurScore() const {
    return curScoreEffect ? curScoreEffect->GetCurScore() : 0;
}

engine::Node* GameScene::ActiveScoreNode() {
    return curScoreEffect ? curScoreEffect->GetNode() : nullptr;
}

void GameScene::AddPointProgress(int score) {
    if (Links().addTaskProgress)
        Links().addTaskProgress(static_cast<int>(BoardTaskType::POINT), score);
}

void GameScene::UpdateScore(int score) {
    if (curScoreEffect) curScoreEffect->AddScore(score);
}

void GameScene::ShowScoreEffect(int lineCount, int score, engine::Vec3 pos) {
    if (floatingEffect) floatingEffect->PlayEffect(lineCount, score, pos);
}

// Progress is reported when the count changes, but the streak effect plays on each call with more
// than one hit, even if the count is the same as before.
void GameScene::SetHits(int hits) {
    if (hits != _iHits) {
        _iHits = hits;
        if (Links().updateComboProgress) Links().updateComboProgress(false);
    }
    if (Config().openSteak && _iHits > 1 && steakEffect) steakEffect->PlayEffect(_iHits);
}

void GameScene::ResetScore() {
    // A challenge shows its goal instead of a best score, so the crown and best text are left
    // untouched.
    if (IsChallenge()) {
        if (txtScoreChallengeNeed) {
            txtScoreChallengeNeed->text = std::to_string(Config().CHALLENGE_SCORE_NEED);
        }
        if (curScoreEffect) curScoreEffect->InitScore();
        isVideoShowedChallenge = false;
        return;
    }
    if (curScoreEffect) curScoreEffect->InitScore();
    // The counter is initialised first because GetCurScore reads it. The crown needs a score above
    // the best, while UpdateBestScoreUI also accepts an equal one: at 500 against 500 the colour
    // changes but the crown stays off.
    SetActive(goCrown, Data().ClassicBestScore() < GetCurScore());
    UpdateBestScoreUI();
}

// Takes a fresh copy of the saved best, which PlayNewRecordAni later relies on. With a best of 800
// and a score of 950 the text shows 950 in the reached colour and isGotBest is set.
void GameScene::UpdateBestScoreUI() {
    _oldBestScore = Data().ClassicBestScore();
    const int score = GetCurScore();
    if (bestScoreText) bestScoreText->text = std::to_string(std::max(_oldBestScore, score));
    // With no earlier best there is nothing to beat, so the colour and isGotBest keep their
    // values.
    if (_oldBestScore <= 0) return;
    const bool reached = score >= _oldBestScore;
    if (bestScoreText) bestScoreText->color = reached ? COLOR_BEST_REACHED : COLOR_BEST_DEFAULT;
    isGotBest = reached;
}

void GameScene::PlayNewRecordAni() {
    SetActive(goCrown, true);
    // A first ever score gets the crown without the celebration, since no record was broken.
    if (_oldBestScore <= 0) return;
    if (bestScoreText) bestScoreText->color = COLOR_BEST_REACHED;
    engine::TweenManager& tweens = App().Tweens();
    const WoodConfig& config = Config();
    for (engine::Node* node :
         {bestScoreText ? bestScoreText->GetNode() : nullptr, ActiveScoreNode()}) {
        if (!node) continue;
        // The pop starts at VecHalf, overshoots to Vec12 and settles at 1. Older tweens on the
        // node are killed so that they cannot pull the scale elsewhere.
        node->localScale = ToVec3(config.VecHalf);
        tweens.Kill(node);
        engine::SequencePtr pop = tweens.Sequence(node);
        pop->Append(tweens.Scale(node, ToVec3(config.Vec12), 0.2f));
        pop->Append(tweens.Scale(node, 1.0f, PULSE_TIME));
    }
    // PlayChallengeSuccessAni schedules the same callback. A leftover one would hide this
    // animation too early.
    CancelInvoke("AfterNewAniFinish");
    if (newRecordAni) {
        SetActive(newRecordAni->GetNode(), true);
        newRecordAni->Play("NewBest");
    }
    Invoke("AfterNewAniFinish", NEW_ANI_TIME);
}

// Shared end of both celebrations: hides the animation node and lifts the hold set by
// PlayChallengeSuccessAni.
void GameScene::AfterNewAniFinish() {
    if (newRecordAni) SetActive(newRecordAni->GetNode(), false);
    isPlayChallengeAni = false;
}

void GameScene::PlayChallengeSuccessAni() {
    isPlayChallengeAni = true;
    CancelInvoke("AfterNewAniFinish");
    if (newRecordAni) {
        SetActive(newRecordAni->GetNode(), true);
        newRecordAni->Play(NewRecordAni::STATE_NICE_WORK);
    }
    // Scheduled even when there is no animation to show, because this callback is what clears
    // isPlayChallengeAni.
    Invoke("AfterNewAniFinish", CHALLENGE_ANI_TIME);
    App().Extension<SoundSink>().PlaySound(AudioIndex::NewRecord);
}

// Coins

void GameScene::AddGold(int addGold, engine::Text* goldShow) {
    // The saved balance changes at once and the text catches up over GOLD_COUNT_TIME. goldShow is
    // an optional second text that shows the same number; it must outlive the count, since the
    // tween keeps its pointer.
    UserData& data = Data();
    data.AddGold(addGold);
    // Stopped before the text is read, so two counts never write to it together.
    if (_goldTweener) _goldTweener->Kill();
    // Counting starts from the number on screen, not from the old balance. If the text has reached
    // 120 on its way to 150 and 50 more arrive, it runs on from 120 to 200. Text that does not
    // parse counts as 0.
    const float from =
        static_cast<float>(txtGold ? TextEntries::ParseInt(txtGold->text).value_or(0) : 0);
    const float to = static_cast<float>(data.Gold());
    engine::Text* shown = txtGold;
    _goldTweener = App().Tweens().Number(
        from, to, GOLD_COUNT_TIME,
        [shown, goldShow](float value) {
            const std::string text = std::to_string(static_cast<int>(std::floor(value)));
            if (shown) shown->text = text;
            if (goldShow) goldShow->text = text;
        },
        txtGold ? txtGold->GetNode() : nullptr);
    // Spending alone gets the floating amount; gains do not.
    if (addGold < 0) PlayGoldEff(addGold);
}

void GameScene::PlayGoldEff(int addGold) {
    if (!txtGoldEffect) return;
    engine::Node* node = txtGoldEffect->GetNode();
    SetActive(node, true);
    // The x offset widens with the balance so the amount clears the digits: a four-digit balance
    // gives 9 * 4 + 18 = 54. AddGold has already stored the new balance by now.
    node->localPosition = {9.0f * DecimalDigits(Data().Gold()) + 18.0f, 10.0f, 0.0f};
    txtGoldEffect->text = std::to_string(addGold);
    if (seqGoldEff && seqGoldEff->IsPlaying()) seqGoldEff->Complete();
    if (!seqGoldEff) {
        engine::TweenManager& tweens = App().Tweens();
        engine::SequencePtr seq = tweens.Sequence(node);
        // Each Join runs alongside the move before it: the text fades in on its way to -40, then
        // fades out on its way to 80, one second in all.
        seq->Append(tweens.MoveY(node, -40.0f, GOLD_EFF_STEP));
        seq->Join(tweens.Fade(node, 1.0f, GOLD_EFF_STEP));
        seq->Append(tweens.MoveY(node, 80.0f, GOLD_EFF_STEP));
        seq->Join(tweens.Fade(node, 0.0f, GOLD_EFF_STEP));
        seq->AppendCallback([node] { SetActive(node, false); });
        // The finished sequence is kept alive so that a later spend can restart it instead of
        // building another.
        seq->SetAutoKill(false);
        seqGoldEff = seq;
    } else {
        seqGoldEff->Restart();
    }
}

// The balance does not change until the first timer fires, so code that reads it right after this
// call sees the old amount. The timers do not depend on the coin flight, and the gold is added
// even when no flight can be played.
void GameScene::AddGoldWithAni(int addGold, engine::Vec3 coinStartPos, engine::Text* goldShow) {
    if (Links().playCoinAnimation && goGoldIcon) {
        Links().playCoinAnimation(0, coinStartPos, goGoldIcon, COIN_FLY_COUNT);
    }
    engine::TweenManager& tweens = App().Tweens();
    for (int i = 0; i < COIN_TIMERS; ++i) {
        tweens.DelayedCall(
            COIN_TIMER_START + COIN_TIMER_STEP * static_cast<float>(i),
            [this, i, addGold, goldShow] { PulseGoldIcon(i, addGold, goldShow); }, GetNode());
    }
}

void GameScene::PulseGoldIcon(int timer, int addGold, engine::Text* goldShow) {
    App().Extension<SoundSink>().PlaySound(AudioIndex::GetGold);
    if (goGoldIcon) {
        engine::TweenManager& tweens = App().Tweens();
        engine::Node* icon = goGoldIcon;
        // Pulses last 0.1 s and start 0.11 s apart, so a slow frame could make them overlap.
        // Killing the old one and resetting the scale gives each the same start.
        tweens.Kill(icon);
        icon->localScale = {1, 1, 1};
        tweens.Scale(icon, ToVec3(Config().imgGoldScale), PULSE_TIME)
            ->SetEase(engine::Ease::InOutBack)
            .OnComplete([icon] {
                icon->localScale = {1, 1, 1};
            });
    }
    // One timer of the five pays out. Without this test a reward of 20 would add 100.
    if (timer == 0) AddGold(addGold, goldShow);
}

// Goal tip

void GameScene::ShowGoalTip() {
    // Input waits on _canClick, so each way out of this method has to end by setting it, including
    // the early returns and the end of the flight.
    UserData& data = Data();
    const bool challenge = IsChallenge();
    if (!challenge && data.ClassicBestScore() <= 0) {
        _canClick = true;
        return;
    }
    if (!goGoalTip || !tranGoalFly) {
        _canClick = true;
        return;
    }
    // Switching off and on again restarts whatever the node runs on activation, even if it was
    // still showing.
    goGoalTip->SetActive(false);
    goGoalTip->SetActive(true);
    tranGoalFly->localPosition = {0, 0, 0};
    if (challenge) {
        if (txtGoalWord) txtGoalWord->text = "GOAL";
        if (txtGoalScore) txtGoalScore->text = std::to_string(Config().CHALLENGE_SCORE_NEED);
        // Sent after the early returns, so a scene without the tip nodes does not report the
        // entry.
        if (AnalyticsServices* services = AnalyticsServices::Find(App())) {
            const std::string round = std::to_string(data.RoundChallengeSuc());
            services->Events().PutEvent("challenge_enter", "challenge_round", round);
        }
    } else {
        if (txtGoalWord) txtGoalWord->text = "BEST";
        if (txtGoalScore) txtGoalScore->text = std::to_string(data.ClassicBestScore());
    }
    engine::Text* target = challenge ? txtScoreChallengeNeed : bestScoreText;
    engine::TweenManager& tweens = App().Tweens();
    engine::Node* tip = goGoalTip;
    engine::Node* fly = tranGoalFly;
    engine::Node* targetNode = target ? target->GetNode() : nullptr;
    tweens.DelayedCall(
        GOAL_TIP_WAIT,
        [this, tip, fly, targetNode, challenge] {
            engine::TweenManager& tw = App().Tweens();
            // The target is measured when the flight starts, not when the tip opens, and converted
            // to the tip's local space. With no target the piece flies to where it already is,
            // which still brings on the completion step below.
            const engine::Vec3 to =
                targetNode
                    ? tip->LocalToWorld().Inverse().TransformPoint(targetNode->WorldPosition())
                    : fly->localPosition;
            tw.Move(fly, to, GOAL_FLY_TIME)
                ->SetEase(engine::Ease::InCubic)
                .OnComplete([this, tip, targetNode, challenge] {
                    SetActive(tip, false);
                    if (targetNode) {
                        engine::TweenManager& t = App().Tweens();
                        engine::SequencePtr pop = t.Sequence(targetNode);
                        pop->Append(t.Scale(targetNode, 1.5f, PULSE_TIME));
                        pop->Append(t.Scale(targetNode, 1.0f, PULSE_TIME));
                    }
                    // Reached about 1.5 s after the tip opens: 1 s of waiting and 0.5 s of flight.
                    _canClick = true;
                    if (challenge) App().Extension<SoundSink>().PlaySound(AudioIndex::Ice_Show);
                });
        },
        GetNode());
}

// Saved round

// The per-piece texts of the tray are set to empty text too, which the
// store's setter ignores: no reader depends on them.
void GameScene::ClearSavedRound() {
    UserData& data = Data();
    data.SetClassicCurScore(0);
    data.SetLastBoardInfo("");
    data.SetLastBlocksInfo("");
    for (int i = 0; i < WoodConfig::BLOCK_CREATE_NUM_ONCE; ++i) {
        data.setLocalString(SavedRound::StarListKey(i), "");
    }
}

void GameScene::SaveGameInfo() {
    if (IsChallenge()) return;
    // A finished round is wiped rather than written, so it cannot be resumed.
    if (_isGameOver) {
        ClearSavedRound();
        return;
    }
    WriteSavedRound();
}

// Saves in mid-round and commits straight away, which SaveGameInfo does not do itself. Scripted
// and challenge rounds are left out, so neither overwrites the saved classic round.
void GameScene::KeepRoundInProgress() {
    if (IsChallenge() || NeedShowGuide()) return;
    const auto start = std::chrono::steady_clock::now();
    WriteSavedRound();
    Data().CommitProgress();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The measured time covers both writing and committing. Saves of 0.4 ms and 1.6 ms give a
    // count of 2, a total of 2 ms, a maximum of 1.6 ms and one over the millisecond.
    ++_dropSaveCost.count;
    _dropSaveCost.totalSeconds += seconds;
    _dropSaveCost.maxSeconds = std::max(_dropSaveCost.maxSeconds, seconds);
    if (seconds > 0.001) ++_dropSaveCost.overMillisecond;
}

void GameScene::WriteSavedRound() {
    UserData& data = Data();
    data.SetClassicCurScore(GetCurScore());
    if (blockBoard) blockBoard->SaveGameInfo();
    std::array<int, SavedRound::HOLDER_COUNT> types{};
    // Holders skipped below keep this mark, and ReloadLastBlocks then creates no piece for them.
    types.fill(SavedRound::EMPTY_HOLDER);
    // Bounded by both sizes, as the list and the saved format may differ in length.
    for (std::size_t i = 0; i < blockList.size() && i < types.size(); ++i) {
        WoodBlock* block = blockList[i];
        if (!block || block->IsEmpty()) continue;
        types[i] = block->BlockType();
        data.setLocalString(
            SavedRound::StarListKey(static_cast<int>(i)),
            SavedRound::StarListText(static_cast<int>(block->GetGridsList().size())));
    }
    data.SetLastBlocksInfo(SavedRound::BlocksText(types));
}

// Fills the tray from the guide's script or from the saved classic round; a challenge has no saved
// text and goes on to a new deal. A guide without text leaves the tray as it is.
void GameScene::ReloadLastBlocks() {
    UserData& data = Data();
    const bool guide = NeedShowGuide();
    std::string text;
    if (guide) {
        text = guideManager ? guideManager->GetBlockInfoCur() : std::string();
        if (text.empty()) return;
    } else if (!IsChallenge()) {
        text = data.LastBlocksInfo();
    }
    if (text.empty()) {
        // A classic round at score 0 is a new one, so its tasks start over. A round resumed with
        // points keeps them.
        if (!IsChallenge() && GetCurScore() == 0) {
            if (Links().resetTaskInGame) Links().resetTaskInGame();
            if (Links().updateTaskUI) Links().updateTaskUI(false);
        }
        CreateNextBlocks(true);
        // A resumed board may have no room left for anything: the deal cannot
        // help, and only the evaluation ends such a round.
        if (!guide) OnDropSuc(1.0f);
        return;
    }
    const std::array<int, SavedRound::HOLDER_COUNT> types = SavedRound::ParseBlocks(text);
    for (int i = 0; i < SavedRound::HOLDER_COUNT; ++i) {
        WoodBlock* block = GetBlock(i);
        if (!block) continue;
        const int type = types[static_cast<std::size_t>(i)];
        if (type != SavedRound::EMPTY_HOLDER) {
            block->CreateNext(true, type, data.getLocalString(SavedRound::StarListKey(i)));
        }
        // Empty holders get their index as well, so they can be told apart when they are filled
        // later.
        block->SetIndex(i);
    }
    // Run after the loop so that the evaluation sees the whole tray. Scripted rounds skip it.
    if (!guide) OnDropSuc(1.0f);
}

}  // namespace Tessaroo
