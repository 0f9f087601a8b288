#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/board/BlockBoard.h"
#include "game/board/IBlockRound.h"
#include "game/dealing/BlockRamdomHelper.h"
#include "game/dealing/DealBoardView.h"
#include "game/dealing/IDealRound.h"
#include "game/playerdata/UserData.h"
#include "game/round/IDoorRound.h"

namespace engine {
class Animator;
class Button;
class Camera;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

class WoodBlock;
struct WoodConfig;

// A stand-in round controller that puts the game scene on screen until the
// real one (GameScene) takes its place: it lays the scene out for the
// screen, opens the door, deals into the tray, scores drops into the score
// text, parks a piece in the hold box, and when nothing fits shows the
// banner, closes the door and starts over. No saved round, tutorial,
// streak, power-ups, popups or ads. With no loading scene before it yet, it
// also loads the player data and makes the audio manager.
class MiniRound : public engine::Behaviour,
                  public IBlockRound,
                  public IDealRound,
                  public IDoorRound {
public:
    static constexpr int HOLDER_COUNT = 4;
    static constexpr int TEMP_BOX_INDEX = 3;
    static constexpr double GAME_OVER_DELAY = 0.5;
    static constexpr double CLOSE_DOOR_DELAY = 1.5;
    static constexpr float PIECE_EXTENT = 75.0f;  // reference pixels a cell spans on screen
    static constexpr float HEAD_STEP = 0.3f;      // half a cell in the 3D cell frame
    static constexpr float CENTRED_HEAD = 0.1f;

    // Scene wiring.
    BlockBoard* blockBoard = nullptr;
    std::vector<WoodBlock*> blockList;  // tray slots 0 to 2, then the hold box
    engine::Text* curScoreCommmon = nullptr;
    engine::Text* bestScoreText = nullptr;
    engine::Text* txtGold = nullptr;
    engine::Node* goCrown = nullptr;
    engine::Node* goCurScoreCommon = nullptr;
    engine::Node* goBestScoreCommon = nullptr;
    engine::Node* goCurScoreChallenge = nullptr;
    engine::Node* goBestScoreChallenge = nullptr;
    engine::Animator* doorAni = nullptr;
    engine::Animator* boardAni = nullptr;
    engine::Node* centerNode = nullptr;
    engine::Node* woodNode = nullptr;
    engine::Node* background = nullptr;
    engine::Button* btnSettings = nullptr;
    engine::Node* imgTempBoxLocker = nullptr;
    engine::Node* imgTempBoxEnable = nullptr;
    engine::Node* goNoSpaceLeft = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Camera* blockCamera = nullptr;

    MiniRound();

    int Score() const { return _score; }
    bool IsGameOver() const { return _isGameOver; }
    int StepThisRound() const { return _iStepThisRound; }
    float GetScreenScale() const { return _screenScale; }
    engine::Vec2 TempBoxScreenPos() const { return _tempBoxScreenPos; }

    void OpenDoor();
    void CloseDoor();
    void CreateNextBlocks(bool move);
    void OnDropFailed(int index);
    // Lays the scene out for the current screen; run at start and whenever the screen changes.
    void ApplyLayout();

    // IDoorRound.
    void ShowTouchBlocks() override;
    void AfterCloseDoor() override;

    // IBlockRound.
    int GetRandomBlock() override;
    void PreShow(int index, bool showHint) override;
    void DropBlock(int index) override;
    bool checkGameOver() override;
    float GetTempBoxScreenY() const override { return _tempBoxScreenPos.y; }
    void PreShowTempBox(int index) override;
    void ShowRotateTip() override {}
    void CheckShowTempBoxTip() override {}
    void OnDropSuc(float delay) override;
    void PauseGuideFinger() override {}
    void ResumeGuideFinger() override {}
    bool IsPlayChallengeAni() const override { return false; }
    WoodBlock* GetBlock(int index) override;
    int GuideStep() const override { return 0; }
    void FinishGuide() override {}

    // IDealRound.
    int GetCurScore() const override { return _score; }
    WoodConfig::GameType GetGameType() const override;

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    WoodConfig& Config() const;
    void WireHooks();
    void PlaceBoard();
    void PlaceHolders();
    void UpdateScore(int points);
    void ResetScore();
    void UpdateBestScoreUI();
    void UpdateGoldUI();
    void SetSettingsEnabled(bool enabled);
    void ShowTempBoxEnable(bool show);
    void GameOver();
    void ReplayGame();

    UserData* _userData = nullptr;  // the app's one player data
    std::optional<DealBoardView<BlockBoard>> _dealBoard;
    std::optional<BlockRamdomHelper> _dealer;
    std::vector<IDealSlot*> _slots;
    int _score = 0;
    int _oldBestScore = 0;
    int _iHits = 0;
    int _iStepThisRound = 0;
    bool _isGameOver = false;
    bool _isGotBest = false;
    float _screenScale = 1.0f;
    int _tempBoxDistanceW = 0;
    int _tempBoxDistanceH = 0;
    engine::Vec2 _tempBoxScreenPos;
    engine::Vec3 _woodSceneScale{1, 1, 1};
    bool _laidOut = false;
    int _layoutWidth = 0;
    int _layoutHeight = 0;
};

}  // namespace Tessaroo
