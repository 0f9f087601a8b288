#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/board/BlockBoard.h"
#include "game/board/IBlockRound.h"
#include "game/dealing/BlockRamdomHelper.h"
#include "game/dealing/DealBoardView.h"
#include "game/dealing/IDealRound.h"
#include "game/round/IDoorRound.h"
#include "game/round/IReviveRound.h"
#include "game/round/IScoreRound.h"
#include "game/round/WideLayout.h"
#include "game/services/AnalyticsSink.h"
#include "game/shell/ISettingsRound.h"
#include "game/tutorial/IGuideRound.h"

namespace engine {
class Animator;
class App;
class Button;
class Camera;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

class ComboEffect;
class FloatingEffect;
class GuideManager;
class ImageSwitcher;
class IncreaseScore;
class RotatePriceTip;
class UserData;
class WoodBlock;
struct RoundLinks;
struct WoodConfig;

// The controller of the game scene: it owns the round (board, the four piece
// holders, the active score counter, the dealer), decides how a round starts
// (classic or challenge, new, resumed or the tutorial), deals, evaluates
// every drop (greying, the rotate tip, the hold-box tip, the end), keeps the
// score, best and coin displays, runs the rotate power-up and the hold box,
// and saves the classic round when the app loses focus.
class GameScene : public engine::Behaviour,
                  public IBlockRound,
                  public IDealRound,
                  public IDoorRound,
                  public IScoreRound,
                  public IGuideRound,
                  public ISettingsRound,
                  public IReviveRound {
public:
    static constexpr int HOLDER_COUNT = 4;
    static constexpr int TEMP_BOX_INDEX = 3;
    static constexpr double GAME_OVER_DELAY = 0.5;
    static constexpr double SHOW_VIDEO_AD_DELAY = 1.5;
    static constexpr double NEW_BEST_REWARD_DELAY = 1.5;
    static constexpr double AUTO_RATE_DELAY = 4.3;
    static constexpr double NEW_ANI_TIME = 4.0;
    static constexpr double CHALLENGE_ANI_TIME = 2.4;
    static constexpr double GUIDE_COMPLETE_EXTRA = 0.5;
    static constexpr double GUIDE_COMPLETE_TIME = 2.5;
    static constexpr float GUIDE_STEP_DELAY = 2.0f;
    static constexpr float GOLD_COUNT_TIME = 0.3f;
    static constexpr float PIECE_EXTENT = 75.0f;  // reference pixels a cell spans on screen
    static constexpr float HEAD_STEP = 0.3f;      // half a cell in the 3D cell frame
    static constexpr float CENTRED_HEAD = 0.1f;
    static constexpr int REVIVE_TYPE_COUNT = 18;  // basic types a post-revival deal draws from
    static constexpr const char* TUTORIAL_START_KEY = "tutorial_start";
    static constexpr const char* NOT_ENOUGH_COINS_TIP = "Not enough coins";

    // Scene wiring: board and pieces.
    BlockBoard* blockBoard = nullptr;
    std::vector<WoodBlock*> blockList;  // tray slots 0 to 2, then the hold box
    // Score and best.
    IncreaseScore* curScoreCommmon = nullptr;
    IncreaseScore* curScoreChallenge = nullptr;
    engine::Node* goCurScoreCommon = nullptr;
    engine::Node* goCurScoreChallenge = nullptr;
    engine::Text* bestScoreText = nullptr;
    engine::Node* goBestScoreCommon = nullptr;
    engine::Node* goBestScoreChallenge = nullptr;
    engine::Text* txtScoreChallengeNeed = nullptr;
    engine::Node* goCrown = nullptr;
    FloatingEffect* floatingEffect = nullptr;
    ComboEffect* steakEffect = nullptr;
    engine::Animator* newRecordAni = nullptr;
    // Goal tip.
    engine::Node* goGoalTip = nullptr;
    engine::Node* tranGoalFly = nullptr;
    engine::Text* txtGoalWord = nullptr;
    engine::Text* txtGoalScore = nullptr;
    // Door, layout, coins.
    engine::Animator* doorAni = nullptr;
    engine::Animator* boardAni = nullptr;
    engine::Node* centerNode = nullptr;
    engine::Node* woodNode = nullptr;
    engine::Node* background = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Camera* blockCamera = nullptr;
    engine::Text* txtGold = nullptr;
    engine::Text* txtGoldEffect = nullptr;
    engine::Node* goGoldIcon = nullptr;
    // Game over.
    engine::Node* goNoSpaceLeft = nullptr;
    engine::Node* goGotBestRecordPanel = nullptr;
    engine::Text* txtGotBestRecordScore = nullptr;
    engine::Node* tranGotBestRecordGold = nullptr;
    // Power-ups.
    engine::Node* goRotatePanel = nullptr;
    engine::Node* goRotateHave = nullptr;
    engine::Node* goRotateGold = nullptr;
    ImageSwitcher* csRotateButton = nullptr;  // the button's face: 0 off, 1 rotate mode on
    RotatePriceTip* rotatePriceTip = nullptr;
    engine::Animator* aniRotate = nullptr;
    engine::Node* imgTempBoxLocker = nullptr;
    engine::Node* imgTempBoxEnable = nullptr;
    // Other.
    engine::Node* goChallengeCrown = nullptr;
    engine::Button* btnSettings = nullptr;
    engine::Node* taskInGame = nullptr;
    GuideManager* guideManager = nullptr;

    GameScene();

    // The controller of the app's current game scene, or nullptr.
    static GameScene* instance(engine::App& app);

    // Round operations.
    void DropBlock(int index) override;
    void PreShow(int index, bool showHint) override;
    void OnDropSuc(float delay) override;
    void OnDropFailed(int index);
    bool checkGameOver() override;
    void CreateNextBlocks(bool move);
    int GetRandomBlock() override;
    int GetRandomBlockCanPlace();
    int GetMaxBlockType() const;
    int GetCurScore() const override;
    WoodConfig::GameType GetGameType() const override;
    int Hits() const { return _iHits; }
    void SetHits(int hits);
    void UpdateScore(int score);
    void ShowScoreEffect(int lineCount, int score, engine::Vec3 pos);
    void ReplayGame(bool openDoor, bool isUpdateBlockWood, bool replay) override;
    void CloseDoor() override;
    void OpenDoor() override;
    void SaveGameInfo() override;
    void LoadHome() override;
    void ShowGameOverView(int curScore, int bestScore) override;
    void ReloadLastBlocks();
    void AddGold(int addGold, engine::Text* goldShow = nullptr);
    void AddGoldWithAni(int addGold, engine::Vec3 coinStartPos, engine::Text* goldShow);
    bool CanNotClick() const { return !_canClick || _isGameOver; }
    void ShowSettingsView(bool isHome);
    void OnShopClick();
    void ShowShopView(int from);
    void ResetScore();
    void UpdateBestScoreUI();
    void ShowGoalTip();
    void StartGameAfterGuide();

    // Power-ups.
    void OnRotateClick();
    void ShowRotating(bool isShow);
    void AddRotate(int num);
    void UpdateRotateUI(int add);
    void ShowRotateTip() override;
    void CheckShowTempBoxTip() override;
    void PreShowTempBox(int index) override;
    void FinishPreShowTempBox();
    // Where a low finger starts lifting the piece less: the hold box. A wide
    // window keeps one small lift everywhere instead (its board reaches the
    // bottom edge), so the piece moves with the finger one to one.
    float GetTempBoxScreenY() const override { return _wideLift ? 0.0f : TempBoxScreenPos.y; }
    void initTempBoxData();

    // Door events.
    void ShowTouchBlocks() override;
    void AfterCloseDoor() override;

    // Tutorial.
    void LoadBoardAndBlockByGuide() override;
    void PauseGuideFinger() override;
    void ResumeGuideFinger() override;
    int GuideStep() const override;
    void FinishGuide() override;

    // Score counter and celebrations.
    bool NeedShowGuide() const override;
    bool NeedShowRecordBest() const override { return !isGotBest; }
    void SetGotBest() override { isGotBest = true; }
    void PlayNewRecordAni() override;
    void SetPlayChallengeAni(bool playing) override { isPlayChallengeAni = playing; }
    void PlayChallengeSuccessAni() override;
    void ShowChallengeResult() override;
    engine::Node* ChallengeCrown() override { return goChallengeCrown; }
    // Nothing in the game calls it; the scene may bind it to a control.
    void ShowTrophyCompleteView();
    void AfterNewAniFinish();
    engine::Text* BestScoreText() override { return bestScoreText; }
    engine::Node* ActiveScoreNode() override;
    void AddPointProgress(int score) override;

    // Also true once a challenge is won: its pieces stay where they are.
    bool IsPlayChallengeAni() const override { return isPlayChallengeAni || ChallengeWon(); }
    WoodBlock* GetBlock(int index) override;

    // The end of the round: 0.5 s after the evaluation that found it over
    // the banner, 1.5 s later the revival offer or the end for good.
    void GameOver();
    void ShowVideoAd();
    void ShowReviveView(int score);
    void RealOver() override;
    void AutoRate(int curScore, int bestScore);
    void Revive() override;
    void ClearBlocksByRow(int rows) override;
    void ReviveNew(int rows) override;
    void AddGoldWithAni(int addGold, engine::Vec3 coinStartPos) override;
    void ShowLeaderboard(int from) override;
    void ShowRateView(int curScore, int bestScore) override;

    // State, for the popups and tests.
    bool IsGameOver() const { return _isGameOver; }
    bool CanClick() const { return _canClick; }
    int StepThisRound() const override { return iStepThisRound; }
    int NoGreyNum() const { return _NOGREYNUM; }
    void SetNoGreyNum(int num) { _NOGREYNUM = num; }
    bool IsGotBest() const { return isGotBest; }
    bool HasShowRotateTipThisRound() const { return hasShowRotateTipThisRound; }
    float ScreenScale() const { return screenScale; }
    int TempBoxDistanceW() const { return TempBox_Distance_W; }
    int TempBoxDistanceH() const { return TempBox_Distance_H; }
    engine::Vec3 TempBoxPos() const { return TempBoxScreenPos; }
    IncreaseScore* CurScoreEffect() const { return curScoreEffect; }
    int OldBestScore() const { return _oldBestScore; }
    // What keeping the round after each drop costs the frame: writing the
    // saved round and committing the store.
    struct DropSaveCost {
        int count = 0;
        int overMillisecond = 0;
        double totalSeconds = 0;
        double maxSeconds = 0;
    };
    const DropSaveCost& DropSaveCosts() const { return _dropSaveCost; }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    engine::App& App() const { return GetApp(); }
    WoodConfig& Config() const;
    UserData& Data() const;
    RoundLinks& Links() const;
    bool IsChallenge() const;
    void WireBoardHooks();
    // Holder i emptied (cells back to the pool) and numbered; then, for a
    // type of 0 or more, a new piece of that type.
    void ResetHolder(int index, bool move = false, int type = -1);
    void SetRotatingShowAll(bool isShow);
    // The saved classic round emptied: score 0, no board, no pieces.
    void ClearSavedRound();
    // The score, board and pieces as they stand, over the saved round.
    void WriteSavedRound();
    // After a drop, a revive or a resume: the classic round as it stands is
    // written and committed, so a crash loses at most the move in progress.
    // A round found over is kept as it is, not cleared: after a crash the
    // resume finds it stuck and ends it through the game-over chain.
    void KeepRoundInProgress();
    struct HolderFits {
        int present = 0;
        int stuck = 0;
        int last = -1;  // index of the last piece present
    };
    // The pieces present in the four holders and those that fit nowhere.
    HolderFits CountHolderFits() const;
    void WireHolders();
    void ApplyLayout();
    void PlaceBoard();
    void PlaceHolders();
    void SetSettingsEnabled(bool enabled);
    void ShowTempBoxEnable(bool show);
    void RunGuideEnd(float delay);
    void PlayGoldEff(int addGold);
    void PulseGoldIcon(int timer, int addGold, engine::Text* goldShow);
    void PutEvent(const char* name);
    void PutEvent(const char* name, const char* key, const std::string& value);
    void PutEvent(const char* name, const AnalyticsParams& params);
    bool ChallengeWon() const;
    // The interstitial under `label`, then `then` at the next tick after it closed.
    void ShowInterstitialThen(const char* label, std::function<void()> then);

    // State of the round (process memory only).
    IncreaseScore* curScoreEffect = nullptr;
    bool _isGameOver = false;
    int _oldBestScore = 0;
    int _NOGREYNUM = 0;
    bool _canClick = false;
    int iStepThisRound = 0;
    int _iHits = 0;
    bool isGotBest = false;
    bool isVideoShowedChallenge = false;
    bool hasShowRotateTipThisRound = false;
    bool isPlayChallengeAni = false;
    engine::Vec3 TempBoxScreenPos;
    int TempBox_Distance_W = 0;
    int TempBox_Distance_H = 0;
    float screenScale = 1.0f;
    std::optional<DealBoardView<BlockBoard>> _dealBoard;
    std::optional<BlockRamdomHelper> _BlockRamdomHelper;
    std::vector<IDealSlot*> _slots;
    engine::Text* txtRotateNum = nullptr;
    engine::TweenPtr _goldTweener;
    engine::TweenPtr seqGoldEff;
    bool _registered = false;
    bool _started = false;
    DropSaveCost _dropSaveCost;
    engine::Vec3 _woodSceneScale{1, 1, 1};
    bool _laidOut = false;
    WideLayout _wideLayout;
    bool _wideLift = false;
    // The door clips' halves start sliding 0.15 s in and take 0.5 s.
    static constexpr float DOOR_SLIDE_START = 0.15f;
    static constexpr float DOOR_FADE_TIME = 0.5f;
    void FadeDoorInWideWindow(bool opening);
    engine::Vec2 _guideMaskSize{0, 0};  // as the prefab made it
    std::optional<engine::Vec3> _tipFingerScene;
    int _layoutWidth = 0;
    int _layoutHeight = 0;
};

}  // namespace Tessaroo
