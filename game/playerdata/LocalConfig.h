#pragma once

#include <string>
#include <string_view>

namespace Tessaroo {

// Every stored key of the game. Renaming one loses that value for every
// existing player, so these texts never change.
struct LocalConfig {
    // Kept by UserData.
    static constexpr std::string_view SOUND_ENABLE = "SoundEnable";
    static constexpr std::string_view MUSIC_ENABLE = "MusicEnable";
    // The plain key, read and written: a player who rated is not asked again
    // after an update.
    static constexpr std::string_view HAS_RATE = "HasRate";
    static constexpr std::string_view IS_VIDEO_SHOWED = "IsVideoShowed";
    static constexpr std::string_view NEED_GUIDE = "NeedGuide";
    static constexpr std::string_view CLASSIC_BEST_SCORE = "ClassicBestScore";
    static constexpr std::string_view CLASSIC_CUR_SCORE = "ClassicCurScore";
    static constexpr std::string_view LAST_BOARD_INFO = "LastBoardInfo";
    static constexpr std::string_view LAST_BLOCKS_INFO = "LastBlocksInfo";
    static constexpr std::string_view LAST_DATE = "LastDate";
    static constexpr std::string_view TODAY_PLAY_COUNT = "TodayPlayCount";
    static constexpr std::string_view TODAY_AUTO_COUNT = "TodayAutoCount";
    static constexpr std::string_view TODAY_PLAY_SCORE = "TodayPlayScore";
    static constexpr std::string_view TROPHY_FIRST_DAY = "TrophyFirstDay";
    static constexpr std::string_view GOLD = "Gold";
    static constexpr std::string_view PRO_ROTATE = "ProRotate";
    static constexpr std::string_view OPEN_TEMP_BOX = "OpenTempBox";
    static constexpr std::string_view HAS_PAY = "HasPay";
    static constexpr std::string_view REMOVE_AD = "RemoveAD";
    static constexpr std::string_view TODAY_FREE_SPIN_NUM = "TodayFreeSpinNum";
    static constexpr std::string_view LAST_PLAY_SPIN_BY_AD = "LastPlaySpinByAD";
    static constexpr std::string_view LAST_LOOK_AD_HOME = "LastLookADHome";
    static constexpr std::string_view CHALLENGE_FINISH_NUM = "ChallengeFinishNum";
    static constexpr std::string_view ROUND_CLASSIC = "roundClassic";
    static constexpr std::string_view ROUND_CHALLENGE_SUC = "roundChallengeSuc";
    static constexpr std::string_view HAS_DATE = "HasDate";
    static constexpr std::string_view CLASSIC_BEST_SCORE_TODAY = "ClassicBestScoreToday";
    static constexpr std::string_view LAST_WOOD_COLOR_INFO = "LastWoodColorInfo";
    static constexpr std::string_view LAST_STAR_BOARD_INFO = "LastStarBoardInfo";
    static constexpr std::string_view LAST_GOLD = "LastGold";
    static constexpr std::string_view HAS_DATE_GUIDE = "HasDateGuide";

    // Written by other parts of the game straight to the store.
    static constexpr std::string_view CLASSIC_BEST_SCORE_SUBMIT = "ClassicBestScoreSubmit";
    static constexpr std::string_view TUTORIAL_START = "tutorial_start";
    static constexpr std::string_view WOOD_BLOCK = "woodBlock";  // + holder 0..3
    static constexpr std::string_view Task_IN_GAME_ID = "task_in_game_id";
    static constexpr std::string_view Task_IN_GAME_PRO = "task_in_game_pro";
    static constexpr std::string_view Task_IN_GAME_INDEX = "task_in_game_index";
    static constexpr std::string_view IS_NEW_PLAYER = "IS_NEW_PLAYER";
    static constexpr std::string_view CAN_GET_VERSION_REWARD =
        "CAN_GET_VERSION_REWARD";                                               // + version
    static constexpr std::string_view Achieve_Cur_Finish = "Achieve_Finish";    // + kind 0..3
    static constexpr std::string_view Achieve_Cur_Level = "Achieve_Cur_Level";  // + kind 0..3
    static constexpr std::string_view TROPHY = "Trophy";                        // + year "-" month

    // A numbered key: the name followed by the plain decimal number.
    static std::string Numbered(std::string_view name, int number) {
        return std::string(name) + std::to_string(number);
    }
    // A per-version key: the name followed by the app version text.
    static std::string Versioned(std::string_view name, std::string_view version) {
        return std::string(name) + std::string(version);
    }
    // One month's challenge record, e.g. "Trophy2024-5".
    static std::string TrophyKey(int year, int month) {
        return std::string(TROPHY) + std::to_string(year) + "-" + std::to_string(month);
    }
};

}  // namespace Tessaroo
