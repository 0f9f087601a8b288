// The round controller's end of a round: the banner, the revival offer and
// the revival itself, the stored round cleared, the closing door, the
// new-best panel, and the rating prompt, interstitial or result popup.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/render/Text.h"
#include "engine/tween/TweenManager.h"
#include "game/board/WoodBlock.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/round/FloatingEffect.h"
#include "game/round/GameOverChallengeView.h"
#include "game/round/GameOverView.h"
#include "game/round/GameScene.h"
#include "game/round/GameSceneManager.h"
#include "game/round/NewReviveView.h"
#include "game/round/ReviveView.h"
#include "game/round/RoundLinks.h"
#include "game/round/RoundNodes.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsServices.h"
#include "game/services/GPGameService.h"
#include "game/shell/RateManager.h"
#include "game/shell/RateView.h"
#include "game/shell/SettingsView.h"
#include "game/shell/UIManager.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

using RoundNodes::SetActive;

namespace {

constexpr const char* INTERSTITIAL_LABEL = "gameover_classic";
constexpr const char* CHALLENGE_INTERSTITIAL_LABEL = "gameover_challenge";

}  // namespace

// Without analytics services the event is dropped silently, so callers need no check of their own.
void GameScene::PutEvent(const char* name, const char* key, const std::string& value) {
    if (AnalyticsServices* services = AnalyticsServices::Find(App())) {
        services->Events().PutEvent(name, key, value);
    }
}

void GameScene::PutEvent(const char* name, const AnalyticsParams& params) {
    if (AnalyticsServices* services = AnalyticsServices::Find(App())) {
        services->Events().PutEvent(name, params);
    }
}

bool GameScene::ChallengeWon() const {
    // Worked out from the live score at each call, with no flag to keep in step; reaching the
    // needed score exactly counts as won.
    return IsChallenge() && GetCurScore() >= Config().CHALLENGE_SCORE_NEED;
}

void GameScene::GameOver() {
    // A won challenge gets no banner and no revival offer; its result comes through
    // ShowChallengeResult.
    if (ChallengeWon()) return;
    SetRotatingShowAll(false);
    App().Extension<SoundSink>().PlaySound(AudioIndex::GameOver);
    // The banner takes the praise's place; a praise of the last drop still
    // fading would be read through it.
    if (floatingEffect) floatingEffect->Dismiss();
    SetActive(goNoSpaceLeft, true);
    // Found by its name as a string, so a rename of ShowVideoAd must be made here too.
    Invoke("ShowVideoAd", SHOW_VIDEO_AD_DELAY);
}

void GameScene::ShowVideoAd() {
    AdsManager& ads = App().Extension<AdsManager>();
    UserData& data = Data();
    const bool challenge = IsChallenge();
    const std::string label = challenge ? "game_challenge_revive" : "game_classic_revive";
    // One offer a round. The challenge flag lives in this object, the classic one in the player
    // data, where RealOver clears it for the next round.
    const bool offerDue = challenge ? !isVideoShowedChallenge : !data.ReviveShowed();
    const bool loaded = ads.IsRewardVideoLoaded();
    // A request is reported when an offer is due, loaded or not; the success event follows if a
    // video is ready.
    if (!ads.IsDisenable() && offerDue) {
        PutEvent("rv", "rv_request", label);
        if (loaded) PutEvent("rv", "rv_request_success", label);
    }
    // An open settings popup is closed first, so that it does not stay up over the offer or the
    // closing door.
    if (UIManager* ui = UIManager::Instance(App())) {
        if (BaseView* settings = ui->GetUI(UIType::SettingView)) settings->Close();
    }
    SetActive(goNoSpaceLeft, false);
    if (offerDue && loaded) {
        if (challenge) {
            // Marked before the popup opens, so whatever the answer, the next game over of this
            // round goes to RealOver.
            isVideoShowedChallenge = true;
        } else {
            data.SetReviveShowed(true);
        }
        ShowReviveView(GetCurScore());
        return;
    }
    RealOver();
}

void GameScene::ShowReviveView(int score) {
    UIManager* ui = UIManager::Instance(App());
    if (!ui) {
        // No popup can ask: the round ends as a declined offer would.
        RealOver();
        return;
    }
    if (Config().isNewRevive) {
        ui->ShowView<NewReviveView>(
            UIType::NewReviveView, [score](NewReviveView& view) { view.ShowSelf(score); }, false);
    } else {
        ui->ShowView<ReviveView>(
            UIType::ReviveView, [score](ReviveView& view) { view.ShowSelf(score); }, false);
    }
}

// Ends the round for good: the door starts closing, and the books are settled here while
// AfterCloseDoor takes care of what the player sees next.
void GameScene::RealOver() {
    _NOGREYNUM = 0;
    CloseDoor();
    UserData& data = Data();
    const int score = GetCurScore();
    // A lost challenge stops here, leaving the classic best, the saved round and the round
    // counters untouched. The reported score is in whole hundreds: 1250 is sent as 12.
    if (IsChallenge()) {
        PutEvent("challenge_fail",
                 AnalyticsParams{{"challenge_round", std::to_string(data.RoundChallengeSuc())},
                                 {"score", std::to_string(score / 100)}});
        return;
    }
    // _oldBestScore keeps the earlier best, because AfterCloseDoor still has to compare this score
    // with it.
    if (score >= _oldBestScore) data.SetClassicBestScore(score);
    // Sends the stored best, which may be higher than this round's score.
    App().Extension<GPGameService>().SubmitScore(data.ClassicBestScore());
    ClearSavedRound();
    data.SetReviveShowed(false);
    PutEvent("endpage_classic",
             AnalyticsParams{{"classic_round", std::to_string(data.RoundClassic())},
                             {"score", std::to_string(score / 100)}});
    // Raised after the event above, which therefore carries the number of the round that just
    // ended.
    data.SetRoundClassic(data.RoundClassic() + 1);
    data.SetTodayPlayCount(data.TodayPlayCount() + 1);
    // A finished round is the most a crash or a power cut could take: synced now.
    data.SaveData();
}

void GameScene::AfterCloseDoor() {
    // The door also closes for other reasons; the end sequence runs just for a round that is over
    // and was not won.
    if (ChallengeWon() || !_isGameOver) return;
    const int score = GetCurScore();
    // A first best does not count as a record: with an old best of 0, or a score that only equals
    // it, the flow goes straight to AutoRate.
    if (!IsChallenge() && _oldBestScore > 0 && score > _oldBestScore) {
        if (goGotBestRecordPanel) {
            // Off, then on, so that a panel still active from an earlier record is enabled afresh.
            goGotBestRecordPanel->SetActive(false);
            goGotBestRecordPanel->SetActive(true);
        }
        if (txtGotBestRecordScore) txtGotBestRecordScore->text = std::to_string(score);
        App().Extension<SoundSink>().PlaySound(AudioIndex::HighScoreReward);
        engine::TweenManager& tweens = App().Tweens();
        // The start point is read now and copied into the call that runs 1.5 s later.
        const engine::Vec3 from =
            tranGotBestRecordGold ? tranGotBestRecordGold->WorldPosition() : engine::Vec3{};
        tweens.DelayedCall(
            static_cast<float>(NEW_BEST_REWARD_DELAY),
            [this, from] { AddGoldWithAni(WoodConfig::NEW_BEST_GOLD_REWARD, from); }, GetNode());
        // Copied, so a change of _oldBestScore during the wait does not alter the rating decision.
        // Both calls count from now: coins at 1.5 s, AutoRate at 5.8 s.
        const int best = _oldBestScore;
        tweens.DelayedCall(
            static_cast<float>(NEW_BEST_REWARD_DELAY + AUTO_RATE_DELAY),
            [this, score, best] { AutoRate(score, best); }, GetNode());
        PutEvent("coin_get",
                 AnalyticsParams{{"type", "new_best"},
                                 {"value", std::to_string(WoodConfig::NEW_BEST_GOLD_REWARD)}});
        return;
    }
    AutoRate(score, _oldBestScore);
}

// Picks one of three ways on: the rating prompt, the result popup at once, or an interstitial
// followed by the result popup.
void GameScene::AutoRate(int curScore, int bestScore) {
    UserData& data = Data();
    AdsManager& ads = App().Extension<AdsManager>();
    // Needs a previous best of at least 1, a score strictly above it and not under the base score,
    // and a count of 6 or more in either mode. RateManager then makes the decision.
    const bool newRecord = curScore > bestScore && bestScore >= 1 &&
                           curScore >= Globals::AUTO_RATE_BASE_SCORE &&
                           (data.RoundClassic() > 5 || data.RoundChallengeSuc() >= 6);
    const bool rate = App().Extension<RateManager>().NeedShowRate(newRecord);
    if (!rate && !data.HasRemoveAD())
        PutEvent("interstitial", "interstital_request", INTERSTITIAL_LABEL);
    // The rating prompt takes the place of both the interstitial and the direct result popup. With
    // no prompt, a player who removed ads, or an ad that is not loaded, leads straight to the
    // result.
    if (rate || data.HasRemoveAD() || !ads.IsInterstitialLoaded()) {
        if (rate) {
            if (UIManager* ui = UIManager::Instance(App())) {
                ui->ShowView<RateView>(
                    UIType::RateView,
                    [curScore, bestScore](RateView& view) {
                        view.ShowSelf(curScore, bestScore, true);
                    },
                    false);
            }
            App().Extension<RateManager>().UpdateAutoCount();
        } else {
            ShowGameOverView(curScore, bestScore);
        }
        ads.RequestInterstitial();
        return;
    }
    ShowInterstitialThen(INTERSTITIAL_LABEL,
                         [this, curScore, bestScore] { ShowGameOverView(curScore, bestScore); });
}

void GameScene::ShowInterstitialThen(const char* label, std::function<void()> then) {
    PutEvent("interstitial", "interstital_request_success", label);
    // The ad may close after this scene is gone, so the callback tests the token before it touches
    // `this`.
    std::weak_ptr<void> alive = GetNode()->LifeToken();
    App().Extension<AdsManager>().ShowInterstitial([this, alive, label, then] {
        if (alive.expired()) return;
        // The close arrives from the ad; the chain goes on at the next tick.
        App().Tweens().DelayedCall(
            0.0f,
            [this, label, then] {
                then();
                PutEvent("interstitial", "interstital_show_success", label);
            },
            GetNode());
    });
}

void GameScene::ShowTrophyCompleteView() {
    if (Links().showTrophyCompleteView) Links().showTrophyCompleteView();
}

// The result of a won challenge; no new interstitial is asked for here.
void GameScene::ShowChallengeResult() {
    UserData& data = Data();
    const bool removed = data.HasRemoveAD();
    if (!removed) PutEvent("interstitial", "interstital_request", CHALLENGE_INTERSTITIAL_LABEL);
    // In a challenge round the result popup is the challenge result.
    auto showResult = [this] { ShowGameOverView(GetCurScore(), _oldBestScore); };
    // showResult reads the score and best when it runs, which on the ad path is after the ad has
    // closed.
    if (removed || !App().Extension<AdsManager>().IsInterstitialLoaded()) {
        showResult();
    } else {
        ShowInterstitialThen(CHALLENGE_INTERSTITIAL_LABEL, showResult);
    }
    // Counted at once, without waiting for the ad or the popup to close.
    data.SetChallengeFinishNum(data.ChallengeFinishNum() + 1);
}

void GameScene::ShowGameOverView(int curScore, int bestScore) {
    UIManager* ui = UIManager::Instance(App());
    if (!ui) return;
    // The challenge popup takes the score alone; bestScore matters for the classic one.
    if (IsChallenge()) {
        ui->ShowView<GameOverChallengeView>(
            UIType::GameOverChallengeView,
            [curScore](GameOverChallengeView& view) { view.ShowSelf(curScore); }, false);
        return;
    }
    ui->ShowView<GameOverView>(
        UIType::GameOverView,
        [curScore, bestScore](GameOverView& view) { view.ShowSelf(curScore, bestScore); }, false);
}

// Revival

void GameScene::Revive() {
    App().Extension<SoundSink>().PlaySound(AudioIndex::Revive);
    // Stands at 3 while the holders are refilled and at 2 once that is done.
    _NOGREYNUM = 3;
    for (int i = 0; i < static_cast<int>(blockList.size()); ++i) {
        // The first BLOCK_CREATE_NUM_ONCE holders get a new piece of type 0; -1 leaves the rest,
        // the hold box among them, empty.
        ResetHolder(i, true, i < WoodConfig::BLOCK_CREATE_NUM_ONCE ? 0 : -1);
    }
    --_NOGREYNUM;
    // Input is refused while this is set, as CanNotClick shows, so it is cleared before play
    // resumes.
    _isGameOver = false;
    SetSettingsEnabled(true);
    // Comes last, so the saved round holds the new pieces and not the stuck ones.
    KeepRoundInProgress();
}

void GameScene::ClearBlocksByRow(int rows) {
    if (blockBoard) blockBoard->ClearByRow(rows);
}

void GameScene::ReviveNew(int /*rows*/) {
    _NOGREYNUM = 3;
    // Reset once before the loop, so the draws for the tray slots all follow the same reset.
    if (_BlockRamdomHelper) _BlockRamdomHelper->ResetCanPlace();
    for (int i = 0; i < static_cast<int>(blockList.size()); ++i) {
        // Unlike Revive, which hands out type 0, each tray slot draws its own type; the hold box
        // is emptied here too.
        ResetHolder(i, true, i < WoodConfig::BLOCK_CREATE_NUM_ONCE ? GetRandomBlockCanPlace() : -1);
    }
    --_NOGREYNUM;
    _isGameOver = false;
    SetSettingsEnabled(true);
    KeepRoundInProgress();
}

void GameScene::AddGoldWithAni(int addGold, engine::Vec3 coinStartPos) {
    // The revival popups name no text to update, so the full overload gets a null one.
    AddGoldWithAni(addGold, coinStartPos, nullptr);
}

void GameScene::ShowLeaderboard(int from) {
    GPGameService& service = App().Extension<GPGameService>();
    service.ShowLeaderboard(service.LeaderboardId(), from);
}

void GameScene::ShowRateView(int curScore, int bestScore) {
    UIManager* ui = UIManager::Instance(App());
    if (!ui) return;
    ui->ShowView<RateView>(
        UIType::RateView,
        [curScore, bestScore](RateView& view) { view.ShowSelf(curScore, bestScore, false); },
        false);
}

}  // namespace Tessaroo
