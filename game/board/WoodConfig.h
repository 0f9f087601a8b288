#pragma once

#include <cstdint>
#include <string>

#include "game/util/Float3.h"

namespace Tessaroo {

// Feature switches, rewards and prices (compile-time), plus the run-time flags
// that screens hand to each other. The run-time part is an ordinary value:
// the game keeps one instance on its single game object, never a global.
struct WoodConfig {
    enum class GameType : std::int32_t {
        Default = 1,    // classic round
        Challenge = 2,  // daily challenge round
    };

    // Popup view types; each has a fixed template path (view manager).
    enum class UIType : std::int32_t {
        ShopView = 0,
        DateView = 1,
        SettingView = 2,
        RateView = 3,
        FeedbackView = 4,
        ThxView = 5,
        QuitView = 6,
        TrophyCompleteView = 7,
        GameOverView = 8,
        ReviveView = 9,
        NewReviveView = 10,
        CircleView = 11,
        GameOverChallengeView = 12,
        TrophyRecordView = 13,
        UpdateRewardView = 14,
        TaskView = 15,
        AchieveView = 16,
        TipView = 17,
        TaskTipView = 18,
    };

    static constexpr int BLOCK_CREATE_NUM_ONCE = 3;
    static constexpr int PRO_ROTATE_PRICE = 100;
    static constexpr float TEMP_BOX_ENABLE_AREA_W = 90.0f;
    static constexpr float TEMP_BOX_ENABLE_AREA_H = 140.0f;
    static constexpr int CHALLENGE_GOLD_REWARD = 10;
    static constexpr int LOOK_AD_GOLD_REWARD = 50;
    static constexpr int NEW_BEST_GOLD_REWARD = 50;
    static constexpr int UPDATE_VERSION_GOLD_REWARD = 30;
    static constexpr bool isShowStar = false;
    // The achievement list and daily tasks of the home screen; the list can
    // still be switched on with the stored key "OpenAchieve" 1.
    bool isOpenAchieve = false;
    bool isOpenDailyTask = false;

    // Run-time values, initialised as a fresh process has them.
    bool DEBUG_MODE = false;
    bool openSteak = true;
    int diffConfigType = 1;
    bool isNewRevive = false;
    bool isVersionNewPlayer = false;
    bool canDecreaseRotateNum = false;
    bool isShowRotating = false;
    bool BLOCK_MOVE_BY_BOTTOM = true;
    bool RATE_NEW = false;
    Float3 imgGoldScale{1.1f, 1.1f, 1.1f};
    Float3 Vec12{1.2f, 1.2f, 1.2f};
    Float3 VecHalf{0.5f, 0.5f, 0.5f};
    Float3 COIN_START_POS_DEFAULT{0.0f, 0.0f, 90.0f};
    bool isReplayGameAD = false;
    int CHALLENGE_SCORE_NEED = 600;
    int CHALLENGE_ICE_ALL = 3;
    int CHALLENGE_ICE_HALF = 3;
    bool Can_Get_Version_Reward = false;
    std::string Challenge_Date;
    std::string Challenge_Need_Save_Key;
    std::string Challenge_Need_Save_Value;
    GameType mGameType = GameType::Default;
};

}  // namespace Tessaroo
