/*
 * Runs one round of the block puzzle, tying together the board, the piece holders, the tutorial,
 * the popups and the player data. Awake registers the scene in the shared links, Start wires
 * holders and board hooks, fills the board and opens the door, and ShowTouchBlocks then brings in
 * the pieces. From there a drop goes to the board, which reports back through the hooks, and
 * OnDropSuc chooses between a new deal, a hint and the end of the round. ReplayGame clears the
 * round state and starts over in the same scene. Layout runs at the start and again whenever the
 * window size changes.
 */
#include "game/round/GameScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/store/KeyValueStore.h"
#include "engine/trace/Trace.h"
#include "engine/tween/TweenManager.h"
#include "game/board/WoodBlock.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/rewards/TipView.h"
#include "game/round/ComboEffect.h"
#include "game/round/CurrentRound.h"
#include "game/round/DoorAni.h"
#include "game/round/FloatingEffect.h"
#include "game/round/GameSceneManager.h"
#include "game/round/ImageSwitcher.h"
#include "game/round/IncreaseScore.h"
#include "game/round/ReviveLink.h"
#include "game/round/RotatePriceTip.h"
#include "game/round/RoundLinks.h"
#include "game/round/RoundNodes.h"
#include "game/round/ScreenFit.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsServices.h"
#include "game/shell/AudioManager.h"
#include "game/shell/RoundLink.h"
#include "game/shell/SettingsView.h"
#include "game/shell/StartupNotice.h"
#include "game/shell/UIManager.h"
#include "game/tutorial/GuideManager.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

using RoundNodes::SetActive;

// Handlers are reached by these names: OnDropSuc schedules "GameOver" as a string, so a name
// changed here must be changed there too. ShowSettingsView takes an argument and is bound through
// a fixed false, which the method ignores.
GameScene::GameScene() {
    Bind("GameOver", [this] { GameOver(); });
    Bind("ShowVideoAd", [this] { ShowVideoAd(); });
    Bind("AfterNewAniFinish", [this] { AfterNewAniFinish(); });
    Bind("OnRotateClick", [this] { OnRotateClick(); });
    Bind("ShowSettingsView", [this] { ShowSettingsView(false); });
    Bind("OnShopClick", [this] { OnShopClick(); });
    Bind("ShowTrophyCompleteView", [this] { ShowTrophyCompleteView(); });
}

// The quoted names are the keys the fields are wired by, so they must stay as they are, unusual
// spellings included. A field may remain null, which is why the code below tests most of them
// before use.
void GameScene::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("blockBoard", blockBoard);
    fields.Wire("blockList", blockList);
    fields.Wire("curScoreCommmon", curScoreCommmon);
    fields.Wire("curScoreChallenge", curScoreChallenge);
    fields.Wire("goCurScoreCommon", goCurScoreCommon);
    fields.Wire("goCurScoreChallenge", goCurScoreChallenge);
    fields.Wire("bestScoreText", bestScoreText);
    fields.Wire("goBestScoreCommon", goBestScoreCommon);
    fields.Wire("goBestScoreChallenge", goBestScoreChallenge);
    fields.Wire("txtScoreChallengeNeed", txtScoreChallengeNeed);
    fields.Wire("goCrown", goCrown);
    fields.Wire("floatingEffect", floatingEffect);
    fields.Wire("steakEffect", steakEffect);
    fields.Wire("newRecordAni", newRecordAni);
    fields.Wire("goGoalTip", goGoalTip);
    fields.Wire("tranGoalFly", tranGoalFly);
    fields.Wire("txtGoalWord", txtGoalWord);
    fields.Wire("txtGoalScore", txtGoalScore);
    fields.Wire("doorAni", doorAni);
    fields.Wire("boardAni", boardAni);
    fields.Wire("centerNode", centerNode);
    fields.Wire("woodNode", woodNode);
    fields.Wire("background", background);
    fields.Wire("mainCamera", mainCamera);
    fields.Wire("blockCamera", blockCamera);
    fields.Wire("txtGold", txtGold);
    fields.Wire("txtGoldEffect", txtGoldEffect);
    fields.Wire("goGoldIcon", goGoldIcon);
    fields.Wire("goNoSpaceLeft", goNoSpaceLeft);
    fields.Wire("goGotBestRecordPanel", goGotBestRecordPanel);
    fields.Wire("txtGotBestRecordScore", txtGotBestRecordScore);
    fields.Wire("tranGotBestRecordGold", tranGotBestRecordGold);
    fields.Wire("goRotatePanel", goRotatePanel);
    fields.Wire("goRotateHave", goRotateHave);
    fields.Wire("goRotateGold", goRotateGold);
    fields.Wire("csRotateButton", csRotateButton);
    fields.Wire("rotatePriceTip", rotatePriceTip);
    fields.Wire("aniRotate", aniRotate);
    fields.Wire("imgTempBoxLocker", imgTempBoxLocker);
    fields.Wire("imgTempBoxEnable", imgTempBoxEnable);
    fields.Wire("goChallengeCrown", goChallengeCrown);
    fields.Wire("btnSettings", btnSettings);
    fields.Wire("taskInGame", taskInGame);
    fields.Wire("guideManager", guideManager);
}

// Null before a scene has woken and after the registered one is destroyed, so callers have to test
// the result.
GameScene* GameScene::instance(engine::App& app) {
    return app.Extension<CurrentRound>().scene;
}

WoodConfig& GameScene::Config() const {
    return App().Extension<WoodConfig>();
}

UserData& GameScene::Data() const {
    return App().Extension<UserData>();
}

RoundLinks& GameScene::Links() const {
    return App().Extension<RoundLinks>();
}

bool GameScene::IsChallenge() const {
    return Config().mGameType == WoodConfig::GameType::Challenge;
}

WoodConfig::GameType GameScene::GetGameType() const {
    return Config().mGameType;
}

// Returns null for an index outside the list, and also for an empty entry inside it. Callers
// therefore need one null check and no range check of their own.
WoodBlock* GameScene::GetBlock(int index) {
    if (index < 0 || index >= static_cast<int>(blockList.size())) return nullptr;
    return blockList[static_cast<std::size_t>(index)];
}

void GameScene::PutEvent(const char* name) {
    if (AnalyticsServices* services = AnalyticsServices::Find(App())) {
        services->Events().PutEvent(name, std::nullopt, std::nullopt);
    }
}

// Creation

void GameScene::Awake() {
    CurrentRound& current = App().Extension<CurrentRound>();
    // A second scene object removes itself and leaves the first one registered. Its _registered
    // stays false, which makes its Start and OnDestroy return without touching the shared links.
    if (current.scene && current.scene != this) {
        GetNode()->Destroy();
        return;
    }
    current.scene = this;
    _registered = true;
    App().Extension<RoundLink>().Set(this);
    ReviveLink& revive = App().Extension<ReviveLink>();
    revive.round = this;
    // Captures the app and not this scene, because OnDestroy leaves the function in place and it
    // must still work once the scene is gone.
    revive.loadLevel = [&app = App()](std::string_view level) {
        GameSceneManager::LoadLevel(app, std::string(level));
    };
    if (goRotateHave) {
        if (engine::Node* text = goRotateHave->Find("Text")) {
            txtRotateNum = text->GetComponent<engine::Text>();
        }
    }
}

void GameScene::OnDestroy() {
    if (!_registered) return;
    CurrentRound& current = App().Extension<CurrentRound>();
    // Each link is cleared only if it still points here, so a scene that has registered since is
    // not unhooked.
    if (current.scene == this) current.scene = nullptr;
    App().Extension<RoundLink>().Clear(this);
    ReviveLink& revive = App().Extension<ReviveLink>();
    if (revive.round == this) revive.round = nullptr;
}

// Start: everything in the scene has woken, so the animators know their clips.
void GameScene::Start() {
    if (!_registered) return;
    engine::App& app = App();
    UserData& data = Data();
    // The loading scene reads the player data; a game scene started on its own does it here.
    if (!data.IsInit()) data.Init();
    app.Extension<AudioManager>().SetUserData(&data);
    // A bad setup is reported and the start goes on; the later steps test the board and the slot
    // count for themselves.
    if (blockList.size() != HOLDER_COUNT || !blockBoard) {
        GetApp().Extension<engine::Log>().Printf(
            "GameScene on %s: needs the board and %d piece holders, has %zu\n",
            GetNode()->Path().c_str(), HOLDER_COUNT, blockList.size());
    }
    WireHolders();
    WireBoardHooks();
    if (doorAni) {
        if (auto* door = doorAni->GetNode()->GetComponent<DoorAni>()) door->SetRound(this);
    }
    if (guideManager) {
        guideManager->SetRound(this);
        // The driver starts on step 1; with no tutorial due it must not hold
        // the back key as if a step were showing.
        if (!Data().NeedShowGuide()) guideManager->FinishGuide();
    }
    for (IncreaseScore* counter : {curScoreCommmon, curScoreChallenge}) {
        if (counter) counter->SetRound(this);
    }
    if (floatingEffect) floatingEffect->SetRound(this);

    // Creation. Without a popup manager in the scene there is no settings
    // popup to open, and the button stays out of sight.
    if (btnSettings) SetActive(btnSettings->GetNode(), UIManager::Instance(app) != nullptr);
    // Settings stay disabled while the door opens, and the replay without a door switches them
    // back on itself.
    SetSettingsEnabled(false);
    OpenDoor();

    // Round start.
    WoodConfig& config = Config();
    config.isShowRotating = false;
    _isGameOver = false;
    _canClick = false;
    ApplyLayout();
    // A challenge drops its stored data before score and board are set up, whereas a classic round
    // picks up the saved board further down.
    if (IsChallenge()) data.ResetChallegeData();
    const bool challenge = IsChallenge();
    SetActive(goBestScoreCommon, !challenge);
    SetActive(goCurScoreCommon, !challenge);
    SetActive(goBestScoreChallenge, challenge);
    SetActive(goCurScoreChallenge, challenge);
    // Chosen before ResetScore so that the counter for the current mode is already in place.
    curScoreEffect = challenge ? curScoreChallenge : curScoreCommmon;
    SetActive(goNoSpaceLeft, false);
    SetActive(goGotBestRecordPanel, false);
    SetActive(goGoalTip, false);
    ResetScore();
    if (blockBoard) {
        if (!challenge) {
            // While the tutorial is due, its own board for the current step takes the place of the
            // saved one.
            blockBoard->ReloadLastGrids(NeedShowGuide() && guideManager
                                            ? guideManager->GetBoardInfoCur()
                                            : data.LastBoardInfo());
            // A classic round at zero points is a fresh one, so its revive counts as not yet
            // shown. A resumed round with points keeps the stored flag.
            if (GetCurScore() == 0) data.SetReviveShowed(false);
        } else {
            blockBoard->ReloadPreGrids();
        }
    }
    // The dealer is built from the board wrapper, so the wrapper is created first. If a holder is
    // missing, neither exists and the random block getters answer 0.
    if (blockBoard && _slots.size() == HOLDER_COUNT) {
        _dealBoard.emplace(*blockBoard);
        // The dealer fills the tray only; the hold box is the fourth slot it never touches.
        _BlockRamdomHelper.emplace(app, *_dealBoard, _slots, *this);
    }
    if (txtGold) txtGold->text = std::to_string(data.Gold());
    SetActive(imgTempBoxLocker, !data.OpenTempBox());
    UpdateRotateUI(0);
    SetActive(txtGoldEffect ? txtGoldEffect->GetNode() : nullptr, false);
    app.Extension<AdsManager>().RequestRewardBasedVideo();
    if (config.Can_Get_Version_Reward && Links().showUpdateRewardView) {
        Links().showUpdateRewardView();
        // Cleared once shown, so that the next round start does not offer the same reward again.
        config.Can_Get_Version_Reward = false;
    }
    // The default of 2 makes a missing key differ from 1, so the event goes out on the first
    // tutorial start; the stored 1 then holds it back on later ones.
    if (NeedShowGuide() && app.Store().GetInt(TUTORIAL_START_KEY, 2) != 1) {
        PutEvent("tutorial_start");
        app.Store().SetInt(TUTORIAL_START_KEY, 1);
    }
    SetActive(goRotatePanel, !NeedShowGuide());
    if (Links().showTaskPanel) Links().showTaskPanel(!NeedShowGuide());
    // OnApplicationFocus does nothing until this is set, which keeps a focus change during
    // start-up from saving a half-built round.
    _started = true;
}

void GameScene::WireHolders() {
    _slots.clear();
    for (std::size_t i = 0; i < blockList.size(); ++i) {
        WoodBlock* block = blockList[i];
        if (!block) continue;
        block->SetRound(this);
        // The index is the position in blockList and not in _slots: with a null entry at 1, the
        // holder at 2 keeps index 2 although it becomes the second slot. GetBlock relies on this.
        block->SetIndex(static_cast<int>(i));
        _slots.push_back(block);
    }
}

// The board knows nothing of the scene and calls back through these functions. They capture this,
// so the scene must outlive any call the board makes. The hit and step counts live here and the
// board reads or changes them through the hooks.
void GameScene::WireBoardHooks() {
    if (!blockBoard) return;
    BoardHooks& hooks = blockBoard->hooks;
    hooks.onDropSuc = [this](float delay) { OnDropSuc(delay); };
    hooks.onDropFailed = [this](int index) { OnDropFailed(index); };
    hooks.updateScore = [this](int score) { UpdateScore(score); };
    hooks.showScoreEffect = [this](int lineCount, int score, engine::Vec3 pos) {
        ShowScoreEffect(lineCount, score, pos);
    };
    hooks.getHits = [this] { return _iHits; };
    hooks.setHits = [this](int hits) { SetHits(hits); };
    hooks.addStepThisRound = [this] { ++iStepThisRound; };
    hooks.addTaskProgress = [this](BoardTaskType type, int value) {
        if (Links().addTaskProgress) Links().addTaskProgress(static_cast<int>(type), value);
    };
    hooks.setTaskProgress = [this](BoardTaskType type, int value) {
        if (Links().setTaskProgress) Links().setTaskProgress(static_cast<int>(type), value);
    };
    hooks.needShowGuide = [this] { return NeedShowGuide(); };
    hooks.isValidCoord = [this](Coord coords) {
        // Without a tutorial driver no cell is valid, so this answer only makes sense together
        // with needShowGuide.
        return guideManager && guideManager->IsValidCoord(coords);
    };
    hooks.setLastBoardInfo = [this](std::string_view info) { Data().SetLastBoardInfo(info); };
}

void GameScene::Update(float /*deltaTime*/) {
    engine::App& app = App();
    // A resized window lays the scene out again.
    if (app.ScreenWidth() != _layoutWidth || app.ScreenHeight() != _layoutHeight) ApplyLayout();
    // The back key opens settings only in a running round; it is ignored after the round has ended
    // and while a tutorial step is active.
    if (app.Input().BackPressed() && !_isGameOver && GuideStep() <= 0) ShowSettingsView(false);
}

void GameScene::OnApplicationFocus(bool hasFocus) {
    if (!_started) return;
    if (hasFocus) {
        // Coming back to the app may cross into a new day, and the score is reset only if the link
        // reports one.
        if (Links().checkNewDay && Links().checkNewDay()) ResetScore();
        return;
    }
    // Leaving during the tutorial saves nothing here, so the practice board is not stored as the
    // player's round.
    if (NeedShowGuide()) return;
    SaveGameInfo();
    Data().SaveData();
}

// Layout

void GameScene::ApplyLayout() {
    engine::App& app = App();
    _layoutWidth = app.ScreenWidth();
    _layoutHeight = app.ScreenHeight();
    // The scene's own scale is taken once, before the first change. Reading it again on each
    // resize would multiply the factors: at 1.2, a second layout would give 1.44 in place of 1.2.
    if (woodNode && !_laidOut) _woodSceneScale = woodNode->localScale;
    _laidOut = true;
    // A wide window puts the board beside the column of the rest, grown to its height.
    const WideLayout::Placement wide = WideLayout::For(_layoutWidth, _layoutHeight);
    const float tall =
        wide.wide ? wide.scale : ScreenFit::TallScreenFactor(_layoutWidth, _layoutHeight);
    const float centre = ScreenFit::CENTER_SCALE * tall;
    if (centerNode) centerNode->localScale = {centre, centre, centre};
    if (woodNode) woodNode->localScale = _woodSceneScale * tall;
    if (centerNode && woodNode) _wideLayout.Apply(*centerNode, woodNode->Find("Holders"), wide);
    if (guideManager) {
        // The tutorial's tip waits over the board's top rows while its finger shows.
        if (!_tipFingerScene) _tipFingerScene = guideManager->tipFingerPosition;
        const engine::Vec2 shift = wide.wide ? wide.board : engine::Vec2{0, 0};
        guideManager->tipFingerPosition = *_tipFingerScene + engine::Vec3{shift.x, shift.y, 0};
    }
    _wideLift = wide.wide;
    if (background && mainCamera) {
        // Covers the whole view whatever its shape.
        const float ppu = mainCamera->PixelsPerUnit();
        if (ppu > 0) background->size = {_layoutWidth / ppu, _layoutHeight / ppu};
        // The tutorial's dimming too, in the grown parts' units, never below its own size.
        engine::Node* mask = guideManager ? guideManager->imgMask : nullptr;
        if (mask && ppu > 0) {
            // The mask sits in the scaled part, so the view size is divided by that scale as well.
            // For a width of 1080 pixels at 100 per unit and a scale of 0.9, that is 10.8 / 0.9 =
            // 12 units, unless the original size is larger.
            if (_guideMaskSize.x <= 0) _guideMaskSize = mask->size;
            mask->size = {std::max(_guideMaskSize.x, _layoutWidth / ppu / centre),
                          std::max(_guideMaskSize.y, _layoutHeight / ppu / centre)};
        }
    }
    // Board and holders are placed after the scales are set, as both read woodNode's scale and
    // world position.
    PlaceBoard();
    PlaceHolders();
    initTempBoxData();
}

// The wooden cells live in the block camera's world: the cell frame moves
// there and sits where the board frame shows on screen.
void GameScene::PlaceBoard() {
    if (!blockBoard || !woodNode || !mainCamera || !blockCamera) return;
    engine::Node* cells = blockBoard->blockNode;
    if (!cells) return;
    // Layout runs again on every resize, but the move to the wood node is needed only once.
    if (cells->Parent() != woodNode) {
        cells->SetParent(woodNode);
        cells->localScale = {1, 1, 1};
        // First of the wood: the board's cells are drawn before the dragged
        // piece, which shares their camera, so a lifted piece passes over them.
        cells->SetAsFirstSibling();
    }
    // The position goes from the main camera's world to the screen and from there into the block
    // camera's world. The depth is that of the wood node, so the point lands on its plane, and the
    // inverse matrix turns it into the local space that the cells, now its children, are placed
    // in.
    const engine::Vec2 screen =
        mainCamera->WorldToScreenPoint(blockBoard->GetNode()->WorldPosition());
    const float depth = blockCamera->ViewDepth(woodNode->WorldPosition());
    const engine::Vec3 world =
        blockCamera->ScreenToWorldPoint(engine::Vec3{screen.x, screen.y, depth});
    const engine::Vec3 local = woodNode->LocalToWorld().Inverse().TransformPoint(world);
    blockBoard->AdaptPos(local, woodNode->localScale.y);
}

void GameScene::PlaceHolders() {
    const float areaScale = woodNode ? woodNode->localScale.y : 1.0f;
    // A wide window's board reaches its bottom edge: a smaller lift keeps the
    // bottom rows within a finger's (or a mouse's) reach.
    const float liftScale = _wideLift ? areaScale * WideLayout::LIFT_SHARE : areaScale;
    for (std::size_t i = 0; i < blockList.size(); ++i) {
        WoodBlock* block = blockList[i];
        if (!block) continue;
        block->SetIndex(static_cast<int>(i));
        block->AdaptPos(liftScale);
        // A piece at rest follows its slot when the screen changes shape.
        engine::Node* piece = block->blockTransform ? block->blockTransform : block->GetNode();
        // Only a resting piece is put back: one that is held, gliding or away from its touch node
        // is left alone, or it would jump out of the player's hand or fight its tween.
        if (piece != block->GetNode() && piece->Parent() == block->touchNode &&
            !block->IsTouching() && !App().Tweens().IsTweening(piece)) {
            piece->localPosition = block->GetOriginalPos();
        }
    }
    WoodBlock* box = GetBlock(TEMP_BOX_INDEX);
    if (box && box->touchCamera) {
        const engine::Vec2 p =
            box->touchCamera->WorldToScreenPoint(box->GetNode()->WorldPosition());
        // The hold box is stored in screen coordinates, which go stale when the layout changes, so
        // they are refreshed here along with the holders.
        TempBoxScreenPos = {p.x, p.y, 0.0f};
    }
}

// Door

// In a wide window the door's halves slide over the column beside the
// board rather than off the screen: there they fade as they go and come.
void GameScene::FadeDoorInWideWindow(bool opening) {
    engine::Node* door = doorAni ? doorAni->GetNode() : nullptr;
    if (!door) return;
    engine::TweenManager& tweens = App().Tweens();
    tweens.Kill(door);
    // A fade cut off halfway would leave the door partly clear, so it starts solid again. This
    // comes before the narrow-window return, because the window may have been wide when the last
    // fade ran.
    door->alpha = 1;
    // Asked before the first layout too: the round opens its door at start.
    if (!WideLayout::For(App().ScreenWidth(), App().ScreenHeight()).wide) return;
    auto seq = tweens.Sequence(door);
    if (opening) {
        // Opening waits for the slide to begin before fading out; closing starts from clear and
        // fades in at once.
        seq->AppendInterval(DOOR_SLIDE_START).Append(tweens.Fade(door, 0, DOOR_FADE_TIME));
    } else {
        door->alpha = 0;
        seq->Append(tweens.Fade(door, 1, DOOR_FADE_TIME));
    }
}

void GameScene::OpenDoor() {
    if (doorAni) {
        // ShowTouchBlocks switches the door off when it is done, so the node must be active again
        // before a state can play on it.
        SetActive(doorAni->GetNode(), true);
        doorAni->Play(DoorAni::STATE_OPEN);
        FadeDoorInWideWindow(true);
    }
    if (blockBoard) blockBoard->OpenBoard();
    if (boardAni) {
        SetActive(boardAni->GetNode(), true);
        boardAni->Play(DoorAni::BOARD_STATE_OPEN);
    }
}

void GameScene::CloseDoor() {
    if (doorAni) {
        SetActive(doorAni->GetNode(), true);
        doorAni->Play(DoorAni::STATE_CLOSE);
        FadeDoorInWideWindow(false);
    }
    if (blockBoard) blockBoard->CloseBoard();
    if (boardAni) {
        SetActive(boardAni->GetNode(), true);
        boardAni->Play(DoorAni::BOARD_STATE_CLOSE);
    }
}

void GameScene::ShowTouchBlocks() {
    if (doorAni) SetActive(doorAni->GetNode(), false);
    // The holders are placed before the pieces come in, and the tutorial starts after them, since
    // it works with the pieces in the tray.
    PlaceHolders();
    ReloadLastBlocks();
    if (NeedShowGuide() && guideManager) guideManager->StartGuide();
    ShowGoalTip();
    // The reference reaches the shared text itself, so clearing it after the tip shows the notice
    // once and not again on the next replay.
    if (std::string& notice = App().Extension<StartupNotice>().text; !notice.empty()) {
        TipView::ShowTip(App(), notice, TipView::Middle);
        notice.clear();
    }
    App().Extension<AdsManager>().RequestBanner();
    hasShowRotateTipThisRound = false;
    SetHits(0);
    // Once the dealt pieces have grown in they take a drag: the trace says so,
    // and a window check waits for that line instead of a guessed time.
    StartTask([this](float) {
        // One moving piece keeps the task going for another turn; the trace line is written when
        // none is left, and the task then ends.
        for (const WoodBlock* block : blockList) {
            if (block && block->IsMoving()) return true;
        }
        App().Extension<engine::Trace>().Record("round", "ready");
        return false;
    });
}

// Holders

void GameScene::ResetHolder(int index, bool move, int type) {
    WoodBlock* block = GetBlock(index);
    if (!block) return;
    block->DeleteGrids();
    block->ClearBlock();
    block->SetIndex(index);
    // A negative type leaves the holder empty, which is how ReplayGame clears the tray before the
    // next deal.
    if (type >= 0) block->CreateNext(move, type, "");
}

void GameScene::SetRotatingShowAll(bool isShow) {
    for (WoodBlock* block : blockList) {
        if (block) block->SetRotatingShow(isShow);
    }
}

// Counts the pieces present and those that fit nowhere as they are now turned. The board is used
// without a test, so the caller has to make sure it exists.
GameScene::HolderFits GameScene::CountHolderFits() const {
    HolderFits fits;
    for (const WoodBlock* block : blockList) {
        if (!block || block->IsEmpty()) continue;
        ++fits.present;
        fits.last = block->Index();
        if (!blockBoard->CanPlace(*block)) ++fits.stuck;
    }
    return fits;
}

// Deal

void GameScene::CreateNextBlocks(bool move) {
    // While _NOGREYNUM is above zero, a deal offers only basic types that fit the board in some
    // rotation. Each such deal uses up one, the fallback included: at 2, the next two deals are
    // special and the third is the normal one.
    if (_NOGREYNUM <= 0) {
        if (_BlockRamdomHelper) _BlockRamdomHelper->CreateMethod(move);
        return;
    }
    std::vector<int> candidates;
    for (int type = 0; type < REVIVE_TYPE_COUNT; ++type) {
        if (blockBoard && blockBoard->RotatedCanPlace(type)) candidates.push_back(type);
    }
    if (candidates.empty()) {
        // Nothing basic fits: the normal deal still makes sure one piece does if it can.
        if (_BlockRamdomHelper) _BlockRamdomHelper->CreateMethod(move);
    } else {
        const int n =
            std::min(static_cast<int>(blockList.size()), WoodConfig::BLOCK_CREATE_NUM_ONCE);
        for (int i = 0; i < n; ++i) {
            // Each holder draws on its own, so the same type can turn up more than once in a deal.
            const int pick = App().GetRandom().Range(0, static_cast<int>(candidates.size()));
            ResetHolder(i, move, candidates[static_cast<std::size_t>(pick)]);
        }
    }
    --_NOGREYNUM;
}

int GameScene::GetRandomBlock() {
    return _BlockRamdomHelper ? _BlockRamdomHelper->GetRandomBlock() : 0;
}

int GameScene::GetRandomBlockCanPlace() {
    return _BlockRamdomHelper ? _BlockRamdomHelper->GetRandomBlockCanPlace() : 0;
}

// The range of piece types grows with the score. Exactly at BASE_SCORE s is 0 and gives one step,
// at one INTERVAL_SCORE more it gives two, and the result is capped at MAX_BLOCK_TYPE. Scores
// below the base return first, because integer division rounds towards zero and would otherwise
// grant them the first step too.
int GameScene::GetMaxBlockType() const {
    const int s = GetCurScore() - Globals::BASE_SCORE;
    if (s < 0) return Globals::MAX_BASIC_BLOCK_TYPE;
    const int widened = Globals::MAX_BASIC_BLOCK_TYPE +
                        Globals::INTERVAL_BLOCK_TYPE * (s / Globals::INTERVAL_SCORE + 1);
    return std::min(widened, Globals::MAX_BLOCK_TYPE);
}

// Drops

void GameScene::PreShow(int index, bool showHint) {
    WoodBlock* block = GetBlock(index);
    if (block && blockBoard) blockBoard->PreShow(*block, showHint, block->BoardHeadPoint());
}

void GameScene::DropBlock(int index) {
    WoodBlock* block = GetBlock(index);
    if (!block || !blockBoard) return;
    blockBoard->DropBlock(*block);
    FinishPreShowTempBox();
}

void GameScene::OnDropFailed(int index) {
    WoodBlock* block = GetBlock(index);
    if (!block) return;
    // The box's light is read before FinishPreShowTempBox ends the preview. Only a piece from the
    // tray can be told to glide to the box, not one that already lies in it.
    const bool boxLit = imgTempBoxEnable && imgTempBoxEnable->ActiveSelf();
    block->GlideAfterFailedDrop(boxLit && index < TEMP_BOX_INDEX);
    FinishPreShowTempBox();
}

// One piece that fits keeps the round alive. If all are stuck, an open hold box still helps a
// single piece, so one stuck piece ends the round only when the box is locked, while two end it
// either way.
bool GameScene::checkGameOver() {
    if (!blockBoard) return false;
    const HolderFits fits = CountHolderFits();
    const bool locked = !Data().OpenTempBox();
    if (fits.present == 0) return locked;
    if (fits.stuck < fits.present) return false;
    return fits.stuck > 1 || locked;
}

void GameScene::OnDropSuc(float delay) {
    if (!blockBoard) return;
    if (NeedShowGuide()) {
        // NextStep returning false means the tutorial has no step left, and a missing driver is
        // treated the same, so the closing sequence runs.
        if (!guideManager || !guideManager->NextStep(GUIDE_STEP_DELAY)) RunGuideEnd(delay);
    } else {
        bool someFits = false;
        bool trayPresent = false;
        bool rotateHelps = false;
        int stuck = 0;
        int present = 0;
        int last = -1;
        // One pass greys or clears each piece and gathers the counts for the decision below. The
        // hold box counts towards stuck and present, but only tray pieces set trayPresent or ask
        // for the rotate hint.
        for (WoodBlock* block : blockList) {
            if (!block || block->IsEmpty()) continue;
            if (blockBoard->CanPlace(*block)) {
                block->SetGray(false, true);
                someFits = true;
            } else {
                block->SetGray(true, false);
                ++stuck;
                if (block->Index() < TEMP_BOX_INDEX && !Config().isShowRotating &&
                    blockBoard->RotatedAllCanPlace(block->BlockType())) {
                    rotateHelps = true;
                }
            }
            last = block->Index();
            ++present;
            if (block->Index() < TEMP_BOX_INDEX) trayPresent = true;
        }
        const bool unlocked = Data().OpenTempBox();
        // With two stuck pieces and an open box the round is over; with one stuck piece and an
        // open box it is not, and the hold box tip may show.
        const bool over = !someFits && (!unlocked || stuck > 1);
        if (over) rotateHelps = false;
        if (rotateHelps) ShowRotateTip();
        // An empty tray is handled before the end of the round, since a stuck piece in the box
        // says nothing about the pieces still to be dealt.
        if (!trayPresent) {
            CreateNextBlocks(true);
        } else if (over) {
            _isGameOver = true;
            SetSettingsEnabled(false);
            // The flag is set now and the panel follows after the delay, so the back key and shop
            // are already shut off in between.
            Invoke("GameOver", GAME_OVER_DELAY);
        } else if (present == 1 && stuck == 1 && unlocked && guideManager) {
            guideManager->ShowTempBoxTip(last);
        }
    }
    // A turn is charged only when a drop succeeds, and clearing the flag keeps the next drop from
    // being charged for it again.
    if (Config().canDecreaseRotateNum) {
        AddRotate(-1);
        Config().canDecreaseRotateNum = false;
    }
    ShowRotating(false);
    KeepRoundInProgress();
}

// Replay

void GameScene::ReplayGame(bool openDoor, bool isUpdateBlockWood, bool /*replay*/) {
    if (Links().checkNewDay) Links().checkNewDay();
    if (Links().checkTrophyData) Links().checkTrophyData();
    SetRotatingShowAll(false);
    _isGameOver = false;
    Data().SetReviveShowed(false);
    _NOGREYNUM = 0;
    // Only a classic round has its saved state wiped; a challenge is rebuilt from its preset board
    // below.
    if (!IsChallenge()) ClearSavedRound();
    ResetScore();
    // Stops a GameOver still waiting from OnDropSuc, which would otherwise end the new round.
    CancelInvoke();
    SetActive(goNoSpaceLeft, false);
    iStepThisRound = 0;
    // Board and holders are emptied before anything new is placed, so the preset grids go onto a
    // clear board and the fresh pieces into clear holders.
    if (blockBoard) blockBoard->ClearBoard();
    for (int i = 0; i < static_cast<int>(blockList.size()); ++i) ResetHolder(i);
    if (IsChallenge() && blockBoard) blockBoard->ReloadPreGrids();
    const float areaScale = woodNode ? woodNode->localScale.y : 1.0f;
    if (openDoor) {
        // With the door, clicks are held back and the pieces come in later through
        // ShowTouchBlocks; without it, settings work at once and the deal happens here.
        _canClick = false;
        OpenDoor();
        if (isUpdateBlockWood) {
            for (WoodBlock* block : blockList) {
                if (block) block->UpdateWoodBlock(areaScale);
            }
        }
    } else {
        SetSettingsEnabled(true);
        CreateNextBlocks(true);
    }
    // A replay during the tutorial ends it, so the new round is not held to the guided moves.
    if (GuideStep() > 0) FinishGuide();
    ShowRotating(false);
    for (WoodBlock* block : blockList) {
        if (block) block->cancelRotate();
    }
}

void GameScene::SetSettingsEnabled(bool enabled) {
    if (btnSettings) btnSettings->SetInteractable(enabled);
}

void GameScene::ShowSettingsView(bool /*isHome*/) {
    // The checks come before the click sound, so a refused request stays silent.
    if (IsPlayChallengeAni()) return;
    UIManager* ui = UIManager::Instance(App());
    if (!ui) return;
    App().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    // The popup always opens in its in-round form.
    ui->ShowView<SettingsView>(UIType::SettingView, [](SettingsView& view) { view.Open(false); });
}

void GameScene::LoadHome() {
    GameSceneManager::LoadLevel(App(), "Home");
}

void GameScene::OnShopClick() {
    if (!_canClick || _isGameOver) return;
    App().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    ShowShopView(1);
}

// The caller's number tells where the request came from: the shop button passes 1 and gets no tip
// when no shop is linked, while 2 shows the lack of coins.
void GameScene::ShowShopView(int from) {
    if (Links().showShopView) {
        Links().showShopView(from);
        return;
    }
    // No shop to sell coins yet: a turn the player cannot pay says so.
    if (from == 2) TipView::ShowTip(App(), NOT_ENOUGH_COINS_TIP, TipView::Middle);
}

}  // namespace Tessaroo
