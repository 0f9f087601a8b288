/*
 * Presents the result of a classic round and leads back to the home scene. ShowSelf stores both
 * scores and starts the entry, AfterPanelIn unlocks the buttons and starts the score count, and
 * Close with AfterPanelOut plays the exit and leaves. The flag _canClose is true only between
 * those two halves and guards the rank and rate buttons as well as closing.
 */
#include "game/round/GameOverView.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/round/IReviveRound.h"
#include "game/round/PopupEvents.h"
#include "game/round/ReviveLink.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

GameOverView::GameOverView() {
    Bind("AfterPanelIn", [this] { AfterPanelIn(); });
    Bind("AfterPanelOut", [this] { AfterPanelOut(); });
    Bind("OnBtnPlay", [this] { OnBtnPlay(); });
    Bind("OnBtnRank", [this] { OnBtnRank(); });
    Bind("OnBtnRate", [this] { OnBtnRate(); });
    Bind("Close", [this] { Close(); });
}

void GameOverView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("curScoreText", curScoreText);
    fields.Wire("bestTitle1", bestTitle1);
    fields.Wire("bestTitle2", bestTitle2);
    fields.Wire("bestMedals", bestMedals);
    fields.Wire("bestScoreText", bestScoreText);
    fields.Wire("background", background);
}

void GameOverView::Awake() {
    _ani = GetNode()->GetComponent<engine::Animator>();
}

void GameOverView::ShowSelf(int curScore, int bestScore, int /*bestScoreToday*/) {
    // Its own entry animation, not the base scale-up.
    GetNode()->SetActive(true);
    // Both scores are stored before IsNewBest is asked, since it reads the members and not the
    // parameters.
    _curScore = curScore;
    _bestScore = bestScore;
    if (curScoreText) curScoreText->text = "0";
    // The stored best may be behind the round just played: a score of 900 against a best of 700
    // shows 900 here.
    if (bestScoreText) bestScoreText->text = std::to_string(std::max(curScore, bestScore));
    // A best of zero never counts as beaten, so 300 against 0 shows no medals, 300 against 200
    // does, and a tie at 300 does not.
    const bool newBest = IsNewBest();
    for (engine::Node* node : {bestTitle1, bestTitle2, bestMedals})
        if (node) node->SetActive(newBest);
    FadeBackground(BACKGROUND_ALPHA, BACKGROUND_IN_SECONDS);
    if (_ani) _ani->Play(STATE_IN);
    showDate = false;
    if (newBest) GetApp().Extension<SoundSink>().PlaySound(AudioIndex::BestInResult);
}

void GameOverView::FadeBackground(float alpha, float seconds) {
    if (!background) return;
    // Stops a fade still under way, so that a quick close does not leave the entry and exit fades
    // working on the same picture.
    GetApp().Tweens().Kill(background);
    GetApp().Tweens().Fade(background, alpha, seconds);
}

void GameOverView::AfterPanelIn() {
    _canClose = true;
    _scoreTweener.Start(GetApp(), _curScore, {curScoreText}, GetNode());
    // Played only now because the entry state runs on the same animator and would be cut short by
    // an earlier call.
    if (IsNewBest() && _ani) _ani->Play(STATE_NEW_RECORD);
}

void GameOverView::Close() {
    // Drops presses made during the entry and repeated presses during the exit, so the exit is
    // started once per showing.
    if (!_canClose) return;
    _canClose = false;
    FadeBackground(0, BACKGROUND_OUT_SECONDS);
    if (_ani) {
        _ani->Play(STATE_OUT);
    } else {
        AfterPanelOut();
    }
}

void GameOverView::AfterPanelOut() {
    engine::App& app = GetApp();
    // Calls the base close directly; the override would return at once, _canClose being false by
    // now.
    BaseView::Close();
    _scoreTweener.Stop();
    if (!showDate) ReviveLink::LoadLevel(app, ReviveLink::HOME_SCENE);
}

void GameOverView::OnBtnPlay() {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    Close();
}

void GameOverView::OnBtnRank() {
    // This button does not pass through Close, so it needs its own check against presses during
    // the entry or exit.
    if (!_canClose) return;
    engine::App& app = GetApp();
    PutPopupEvent(app, "leaderboard", "over_operation", "click");
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    if (IReviveRound* round = ReviveLink::Round(app)) round->ShowLeaderboard(LEADERBOARD_FROM);
}

void GameOverView::OnBtnRate() {
    if (!_canClose) return;
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    // The result stays open under the rating popup, so closing that one
    // brings the player back here rather than to a shut door.
    if (IReviveRound* round = ReviveLink::Round(app)) round->ShowRateView(_curScore, _bestScore);
}

}  // namespace Tessaroo
