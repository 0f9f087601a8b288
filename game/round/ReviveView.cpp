/*
 * Offers a second chance at the end of a round and carries the answer to the round found through
 * ReviveLink. ShowSelf fills in the score for the mode; the player then either closes, which ends
 * the round, or asks for a video. A watched video leads to Revive, a failed one to RealOver after
 * a short delay.
 */
#include "game/round/ReviveView.h"

#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "game/board/WoodConfig.h"
#include "game/round/IReviveRound.h"
#include "game/round/PopupEvents.h"
#include "game/round/ReviveLink.h"
#include "game/round/RevivePopup.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

// The names by which handlers are bound; they must match those used to call them.
ReviveView::ReviveView() {
    Bind("OnRevive", [this] { OnRevive(); });
    Bind("Close", [this] { Close(); });
}

void ReviveView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("curScoreText", curScoreText);
    fields.Wire("ViewCommon", ViewCommon);
    fields.Wire("ViewChallenge", ViewChallenge);
    fields.Wire("txtScoreChallenge", txtScoreChallenge);
    fields.Wire("txtScoreChallengeNeed", txtScoreChallengeNeed);
}

void ReviveView::ShowSelf(int curScore) {
    Open();
    engine::App& app = GetApp();
    const bool challenge = RevivePopup::IsChallenge(app);
    // Exactly one of the two panels is on, so a view shown again in the other mode does not keep
    // the old panel.
    if (ViewCommon) ViewCommon->SetActive(!challenge);
    if (ViewChallenge) ViewChallenge->SetActive(challenge);
    if (challenge) {
        if (txtScoreChallenge) txtScoreChallenge->text = std::to_string(curScore);
        if (txtScoreChallengeNeed) {
            txtScoreChallengeNeed->text =
                std::to_string(app.Extension<WoodConfig>().CHALLENGE_SCORE_NEED);
        }
    } else if (curScoreText) {
        curScoreText->text = std::to_string(curScore);
    }
}

void ReviveView::OnRevive() {
    engine::App& app = GetApp();
    // Hidden, not closed: it stays listed until the manager evicts it.
    GetNode()->SetActive(false);
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    PutPopupEvent(app, "rv", "rv_click", RevivePopup::Label(app));

    RevivePopup::ShowVideo(
        app, GetNode()->LifeToken(), [this] { OnVideoWatched(); }, [this] { OnVideoFailed(); });
}

void ReviveView::OnVideoWatched() {
    engine::App& app = GetApp();
    // The delayed call captures the app, not the view, and looks the round up when it runs; with
    // no round left it does nothing.
    Invoke("Revive", 0, [&app] {
        if (IReviveRound* round = ReviveLink::Round(app)) round->Revive();
    });
    PutPopupEvent(app, "rv", "rv_show_success", RevivePopup::Label(app));
    PutPopupEvent(app, "rv_revive");
}

void ReviveView::OnVideoFailed() {
    engine::App& app = GetApp();
    Invoke("RealOver", RevivePopup::FAIL_DELAY, [&app] {
        if (IReviveRound* round = ReviveLink::Round(app)) round->RealOver();
    });
}

// Declining counts as the end of the round, so RealOver follows the base close.
void ReviveView::Close() {
    engine::App& app = GetApp();
    BaseView::Close();
    if (IReviveRound* round = ReviveLink::Round(app)) round->RealOver();
}

}  // namespace Tessaroo
