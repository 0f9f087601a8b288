/*
 * Presents the end of a challenge round as won or lost and decides where the player goes next.
 * ShowSelf stores the score, sets up the matching half of the panel and starts the entry;
 * AfterPanelIn then unlocks closing, starts the score count and pays the reward. Close starts the
 * exit and AfterPanelOut finishes it, either replaying the round or loading the home scene. The
 * flags _canClose, _rewarded and isReplay carry the state between these steps.
 */
#include "game/round/GameOverChallengeView.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/board/WoodConfig.h"
#include "game/round/IReviveRound.h"
#include "game/round/ImageSwitcher.h"
#include "game/round/PopupEvents.h"
#include "game/round/ReviveLink.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

namespace {
constexpr int WON = 0;
constexpr int LOST = 1;
}  // namespace

GameOverChallengeView::GameOverChallengeView() {
    Bind("AfterPanelIn", [this] { AfterPanelIn(); });
    Bind("AfterPanelOut", [this] { AfterPanelOut(); });
    Bind("OnBtnPlay", [this] { OnBtnPlay(); });
    Bind("Close", [this] { Close(); });
}

void GameOverChallengeView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("goSuccess", goSuccess);
    fields.Wire("goFailure", goFailure);
    fields.Wire("csTitle", csTitle);
    fields.Wire("csButton", csButton);
    fields.Wire("txtSuccessScore", txtSuccessScore);
    fields.Wire("txtFailureScore", txtFailureScore);
    fields.Wire("txtNeedScore", txtNeedScore);
    fields.Wire("background", background);
    fields.Wire("btnCalendar", btnCalendar);
    fields.Wire("btnTrophy", btnTrophy);
}

void GameOverChallengeView::Awake() {
    _ani = GetNode()->GetComponent<engine::Animator>();
}

// The comparison is inclusive: with a need of 500, a score of 500 wins and 499 loses. The result
// is worked out afresh on each call from _curScore, so ShowSelf has to store the score before
// asking.
bool GameOverChallengeView::IsWon() const {
    return _curScore >= GetApp().Extension<WoodConfig>().CHALLENGE_SCORE_NEED;
}

void GameOverChallengeView::ShowSelf(int curScore) {
    _curScore = curScore;
    _rewarded = false;
    const bool won = IsWon();
    if (goSuccess) goSuccess->SetActive(won);
    if (goFailure) goFailure->SetActive(!won);
    if (csButton) csButton->SetIndex(won ? WON : LOST);
    if (csTitle) csTitle->SetIndex(won ? WON : LOST);
    for (engine::Node* later : {btnCalendar, btnTrophy})
        if (later) later->SetActive(false);
    GetNode()->SetActive(true);
    // Both texts start at zero because AfterPanelIn hands them to the count-up, which only begins
    // once the panel is in.
    for (engine::Text* text : {txtSuccessScore, txtFailureScore})
        if (text) text->text = "0";
    if (txtNeedScore) {
        txtNeedScore->text = std::to_string(GetApp().Extension<WoodConfig>().CHALLENGE_SCORE_NEED);
    }
    FadeBackground(BACKGROUND_ALPHA, BACKGROUND_IN_SECONDS);
    if (_ani) _ani->Play(STATE_IN);
}

void GameOverChallengeView::FadeBackground(float alpha, float seconds) {
    if (!background) return;
    // The entry fade may still be running when the exit begins; killing it first keeps two fades
    // from driving the same alpha.
    GetApp().Tweens().Kill(background);
    GetApp().Tweens().Fade(background, alpha, seconds);
}

void GameOverChallengeView::AfterPanelIn() {
    engine::App& app = GetApp();
    _canClose = true;
    _scoreTweener.Start(app, _curScore, {txtSuccessScore, txtFailureScore}, GetNode());
    // Once per showing, however often the entry event fires.
    if (!IsWon() || _rewarded) return;
    // Marked before the coins are paid, so a repeated call stops at the check above; ShowSelf
    // clears the mark for the next showing.
    _rewarded = true;
    const WoodConfig& config = app.Extension<WoodConfig>();
    const Float3 from = config.COIN_START_POS_DEFAULT;
    if (IReviveRound* round = ReviveLink::Round(app)) {
        round->AddGoldWithAni(WoodConfig::CHALLENGE_GOLD_REWARD, {from.x, from.y, from.z});
    }
    PutPopupEvent(app, "coin_get",
                  AnalyticsParams{{"type", "challenge_pass"},
                                  {"value", std::to_string(WoodConfig::CHALLENGE_GOLD_REWARD)}});
}

// Ignored until the entry has ended. Clearing _canClose here makes a second press during the exit
// do nothing, and clearing isReplay means a plain close leads home.
void GameOverChallengeView::Close() {
    if (!_canClose) return;
    isReplay = false;
    _canClose = false;
    FadeBackground(0, BACKGROUND_OUT_SECONDS);
    if (_ani) {
        _ani->Play(STATE_OUT);
    } else {
        // Without an animator there is no exit state to wait for, so the last step runs at once.
        AfterPanelOut();
    }
}

void GameOverChallengeView::OnBtnPlay() {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    Close();
    // Close clears isReplay, so the wish to replay has to be recorded after that call.
    if (!IsWon()) isReplay = true;
}

void GameOverChallengeView::AfterPanelOut() {
    engine::App& app = GetApp();
    const bool replay = !IsWon() && isReplay;
    // The base version is named because this class's own Close would return at its _canClose
    // check.
    BaseView::Close();
    _scoreTweener.Stop();
    if (replay) {
        if (IReviveRound* round = ReviveLink::Round(app)) round->ReplayGame(true, true, false);
    } else {
        ReviveLink::LoadLevel(app, ReviveLink::HOME_SCENE);
    }
}

}  // namespace Tessaroo
