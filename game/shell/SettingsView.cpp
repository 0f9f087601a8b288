/*
 * Runs the settings popup: it flips the stored sound and music switches, lays out its buttons for
 * the home screen or a round, and passes replay and home requests to the running round. Handlers
 * are bound by name in the constructor. The round is looked up through RoundLink at each use and
 * not kept, because it may be gone when a delayed step runs. Replay is the longest path: close the
 * popup, close the door, wait, then restart directly or after an interstitial.
 */
#include "game/shell/SettingsView.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "game/playerdata/UserData.h"
#include "game/services/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/LeaderboardHook.h"
#include "game/shell/RateBar.h"
#include "game/shell/RateView.h"
#include "game/shell/RoundLink.h"
#include "game/shell/ShellEvent.h"
#include "game/shell/SpriteSwitcher.h"
#include "game/shell/UIManager.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

namespace {

constexpr std::string_view HOME_SCENE = "Home";
constexpr std::string_view AD_EVENT = "interstitial";

// Each of the three parts may be null, so a switch can be shown by the pair of faces, by the
// switcher or by both.
void ShowSwitch(bool on, engine::Node* faceOn, engine::Node* faceOff, SpriteSwitcher* wood) {
    if (faceOn) faceOn->SetActive(on);
    if (faceOff) faceOff->SetActive(!on);
    if (wood) wood->SetSprite(on ? 0 : 1);
}

// Finds the round anew, so a restart that comes after an ad does nothing when no round is linked
// any more.
void Restart(engine::App& app) {
    if (ISettingsRound* round = RoundLink::Find(app)) round->ReplayGame(true, true, true);
}

}  // namespace

SettingsView::SettingsView() {
    Bind("OnSound", [this] { OnSound(); });
    Bind("OnMusic", [this] { OnMusic(); });
    Bind("OnBack", [this] { OnBack(); });
    Bind("OnClickReplay", [this] { OnClickReplay(); });
    Bind("OnRank", [this] { OnRank(); });
    Bind("OnScore", [this] { OnScore(); });
    Bind("OnHome", [this] { OnHome(); });
}

void SettingsView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("imgSoundOn", imgSoundOn);
    fields.Wire("imgSoundOff", imgSoundOff);
    fields.Wire("changeSound", changeSound);
    fields.Wire("imgMusicOn", imgMusicOn);
    fields.Wire("imgMusicOff", imgMusicOff);
    fields.Wire("changeMusic", changeMusic);
    fields.Wire("GoBtnReplay", GoBtnReplay);
    fields.Wire("txtVersion", txtVersion);
}

std::string_view SettingsView::ReplayPlacement(WoodConfig::GameType gameType) {
    return gameType == WoodConfig::GameType::Challenge ? "replay_challenge" : "replay_classic";
}

void SettingsView::Open(bool isHome) {
    BaseView::Open();
    // Read again at each opening, since the view is kept between openings and the stored switches
    // may have changed meanwhile.
    UpdateSwitchFaces();
    StackButtons(isHome);
    if (txtVersion) txtVersion->text = "Ver:" + GetApp().Device().appVersion;
}

void SettingsView::StackButtons(bool isHome) {
    engine::Node* panel = GetNode()->Find("Panel");
    if (!panel) return;
    // Replay and home have nothing to do on the home screen: they go, and the
    // panel closes up around the rest instead of keeping their holes.
    engine::Node* rows[] = {panel->Find("BtnRate"), GoBtnReplay, panel->Find("BtnHome")};
    if (rows[1]) rows[1]->SetActive(!isHome);
    if (rows[2]) rows[2]->SetActive(!isHome);
    int shown = 0;
    for (engine::Node* row : rows)
        if (row && row->ActiveSelf()) ++shown;
    // A row that is not found counts as hidden too. With only the rate row shown, hidden is 2, the
    // panel shrinks from 820 to 580, and lift is 120, half the lost height.
    const int hidden = 3 - shown;
    const float lift = hidden * ROW_SPACING / 2;
    panel->size.y = PANEL_HEIGHT - hidden * ROW_SPACING;
    for (std::size_t i = 0; i < panel->ChildCount(); ++i) {
        engine::Node* child = panel->Child(i);
        if (!_restPositions.contains(child)) _restPositions[child] = child->localPosition.y;
        child->localPosition.y = _restPositions[child] - lift;
    }
    // The loop above moved these rows along with the other children; here the visible ones are
    // placed again without gaps. With only the rate row shown it lands at -20 - 120 = -140.
    float y = FIRST_ROW_Y - lift;
    for (engine::Node* row : rows) {
        if (!row || !row->ActiveSelf()) continue;
        row->localPosition.y = y;
        y -= ROW_SPACING;
    }
    // y has already stepped past the last row, so one spacing is added back: with all three rows
    // shown it is -380, and the text goes to -380 + 120 - 95 = -355.
    if (txtVersion) txtVersion->GetNode()->localPosition.y = y + ROW_SPACING - VERSION_BELOW_ROW;
}

void SettingsView::Close() {
    BaseView::Close();
    PlayClick();
}

void SettingsView::UpdateSwitchFaces() {
    const UserData& data = GetApp().Extension<UserData>();
    ShowSwitch(data.SoundEnable(), imgSoundOn, imgSoundOff, changeSound);
    ShowSwitch(data.MusicEnable(), imgMusicOn, imgMusicOff, changeMusic);
}

void SettingsView::OnSound() {
    UserData& data = GetApp().Extension<UserData>();
    data.SetSoundEnable(!data.SoundEnable());
    // After the switch, so only switching sound on is heard.
    PlayClick();
    UpdateSwitchFaces();
}

void SettingsView::OnMusic() {
    UserData& data = GetApp().Extension<UserData>();
    data.SetMusicEnable(!data.MusicEnable());
    // HasExtension is asked first so that a program without an audio manager does not get one made
    // by this switch.
    if (GetApp().HasExtension<AudioManager>()) GetApp().Extension<AudioManager>().RefreshMusic();
    PlayClick();
    UpdateSwitchFaces();
}

void SettingsView::OnBack() {
    PlayClick();
    Close();
}

void SettingsView::OnRank() {
    PlayClick();
    const LeaderboardHook& hook = GetApp().Extension<LeaderboardHook>();
    // Without a leaderboard plugged in, the button only clicks. The hook gets 0 from the home
    // screen and 1 from elsewhere.
    if (hook.show) hook.show(InHomeScene() ? 0 : 1);
}

void SettingsView::OnScore() {
    PlayClick();
    Close();
    UIManager* manager = UIManager::Instance(GetApp());
    if (!manager) return;
    // The false passed to ShowSelf marks the popup as opened by hand, not after a round.
    manager->ShowView<RateView>(
        UIType::RateView, [](RateView& view) { view.ShowSelf(0, 1, false); }, false);
}

void SettingsView::OnHome() {
    PlayClick();
    Close();
    if (InHomeScene()) return;
    ISettingsRound* round = RoundLink::Find(GetApp());
    if (!round) return;
    // Saved before LoadHome, while the round is still there to be saved.
    round->SaveGameInfo();
    round->LoadHome();
}

void SettingsView::OnClickReplay() {
    PlayClick();
    Close();
    ISettingsRound* round = RoundLink::Find(GetApp());
    if (!round) return;
    round->CloseDoor();
    // A second request during the delay replaces the first and starts the wait again, so only one
    // replay follows.
    CancelInvoke("ReplayWithAd");
    Invoke("ReplayWithAd", REPLAY_DELAY, [this] { ReplayWithAd(); });
}

void SettingsView::ReplayWithAd() {
    engine::App& app = GetApp();
    ISettingsRound* round = RoundLink::Find(app);
    // The round may have gone during the delay.
    if (!round) return;
    if (app.Extension<UserData>().HasRemoveAD()) {
        Restart(app);
        return;
    }
    WoodConfig& config = app.Extension<WoodConfig>();
    // Both limits must be passed, not just met: 2 moves and 18 points still count as early. That
    // replay sets the flag, and the flag alone makes the next one count as far enough, whatever
    // its score.
    const bool farEnough = round->StepThisRound() > EARLY_REPLAY_STEPS ||
                           round->GetCurScore() > EARLY_REPLAY_SCORE || config.isReplayGameAD;
    if (!farEnough) {
        config.isReplayGameAD = true;
        Restart(app);
        return;
    }
    // Cleared even if no ad turns out to be ready, so the next early replay is let through again.
    config.isReplayGameAD = false;
    const std::string placement(ReplayPlacement(config.mGameType));
    AdsManager* ads = app.HasExtension<AdsManager>() ? &app.Extension<AdsManager>() : nullptr;
    if (ads && ads->IsInterstitialLoaded()) {
        PutShellEvent(app, AD_EVENT, "interstital_request_success", placement);
        // The callbacks hold the app and their own copy of placement, not this view, so they do
        // not depend on the popup still existing.
        ads->ShowInterstitial([&app, placement] {
            // Off the ad's close and into the next tween update, as a fresh frame.
            app.Tweens().DelayedCall(0, [&app, placement] {
                Restart(app);
                PutShellEvent(app, AD_EVENT, "interstital_show_success", placement);
            });
        });
        PutShellEvent(app, AD_EVENT, "interstital_request", placement);
        return;
    }
    // With no ad ready the player does not wait: the round restarts at once, and an ad is
    // requested for a later replay.
    Restart(app);
    if (ads) ads->RequestInterstitial();
    PutShellEvent(app, AD_EVENT, "interstital_request", placement);
}

bool SettingsView::InHomeScene() {
    return GetApp().Scenes().ActiveSceneName() == HOME_SCENE;
}

void SettingsView::PlayClick() {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
}

}  // namespace Tessaroo
