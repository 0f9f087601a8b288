#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Log;
class App;
class KeyValueStore;
}  // namespace engine

namespace Tessaroo {

struct WoodConfig;

// The player's values kept between launches. Init() loads them into memory;
// every setter updates the memory copy and writes the store at once. A value
// written to the store behind this object's back is seen at the next Init().
// A number or text of the wrong kind or out of range reads as the key's
// default; a flag is true only when it holds the integer 1.
class UserData {
public:
    UserData(engine::KeyValueStore& store, WoodConfig& config);
    UserData(engine::App& app, WoodConfig& config);
    // The game's one player data, as app.Extension<UserData>() makes it:
    // on the app's store, with the app's WoodConfig.
    explicit UserData(engine::App& app);

    // Loads every key (writing none), then ResetChallegeData().
    void Init();
    // Init() has run (the loading scene's first step, or a scene started on its own).
    bool IsInit() const { return _isInit; }
    // The tutorial is running: it is pending and no classic score exists yet.
    bool NeedShowGuide() const;
    // Challenge constants that grow with the number of challenges won.
    void ResetChallegeData();
    // Commits the store to disk. False when the disk refused (the message,
    // naming the file, goes to stderr); the values stay in memory and in the
    // store for the next try.
    bool SaveData();
    // Commits what was written so far, so a crash or a killed app keeps it
    // (a power cut may still take back what came after the last SaveData).
    // Cheap enough for every move. The round calls it after each drop and
    // when a round ends; a grant of coins or power-ups calls it right after
    // writing the grant (AddGold and a rise of ProRotate do it themselves),
    // so whatever pays the player, in or out of a round, is kept at once.
    // False when the disk refused; the first failure of a run is told on
    // stderr, naming the file, and the values stay for the next try.
    bool CommitProgress();
    // No lower limit: a negative add spends coins. Saturates at the int range.
    // Coins received are committed at once.
    void AddGold(std::int32_t add);

    // An empty value leaves the stored text as it was.
    void setLocalString(std::string_view keyStr, std::string_view valueStr);
    std::string getLocalString(std::string_view keyStr) const;

    // Flags and values written only when they change.
    bool SoundEnable() const { return _soundEnable; }
    void SetSoundEnable(bool value);
    bool MusicEnable() const { return _musicEnable; }
    void SetMusicEnable(bool value);
    bool HasRate() const { return _hasRate; }
    void SetHasRate(bool value);
    bool ReviveShowed() const { return _reviveShowed; }
    void SetReviveShowed(bool value);
    bool NeedGuide() const { return _needGuide; }
    void SetNeedGuide(bool value);
    bool OpenTempBox() const { return _openTempBox; }
    void SetOpenTempBox(bool value);
    bool HasRemoveAD() const { return _hasRemoveAD; }
    void SetHasRemoveAD(bool value);
    std::int32_t TodayFreeSpinNum() const { return _todayFreeSpinNum; }
    void SetTodayFreeSpinNum(std::int32_t value);
    const std::string& TrophyFirstDay() const { return _trophyFirstDay; }
    void SetTrophyFirstDay(std::string_view value);

    // Only a higher score is taken; it then asks for a new leaderboard submit
    // and is committed at once.
    std::int32_t ClassicBestScore() const { return _classicBestScore; }
    void SetClassicBestScore(std::int32_t value);

    // Written on every set.
    std::int32_t ClassicCurScore() const { return _classicCurScore; }
    void SetClassicCurScore(std::int32_t value);
    const std::string& LastBoardInfo() const { return _lastBoardInfo; }
    void SetLastBoardInfo(std::string_view value);
    const std::string& LastBlocksInfo() const { return _lastBlocksInfo; }
    void SetLastBlocksInfo(std::string_view value);
    const std::string& LastDate() const { return _lastDate; }
    void SetLastDate(std::string_view value);
    std::int32_t TodayPlayCount() const { return _todayPlayCount; }
    void SetTodayPlayCount(std::int32_t value);
    std::int32_t TodayAutoCount() const { return _todayAutoCount; }
    void SetTodayAutoCount(std::int32_t value);
    std::int32_t TodayPlayScore() const { return _todayPlayScore; }
    void SetTodayPlayScore(std::int32_t value);
    std::int32_t Gold() const { return _gold; }
    void SetGold(std::int32_t value);
    std::int32_t ProRotate() const { return _proRotate; }
    // A rise (a grant) is committed at once.
    void SetProRotate(std::int32_t value);
    bool HasPay() const { return _hasPay; }
    void SetHasPay(bool value);
    const std::string& LastLookADHome() const { return _lastLookADHome; }
    void SetLastLookADHome(std::string_view value);
    std::int32_t ChallengeFinishNum() const { return _challengeFinishNum; }
    void SetChallengeFinishNum(std::int32_t value);
    std::int32_t RoundClassic() const { return _roundClassic; }
    void SetRoundClassic(std::int32_t value);
    std::int32_t RoundChallengeSuc() const { return _roundChallengeSuc; }
    void SetRoundChallengeSuc(std::int32_t value);

    // Loaded only: no spin time is recorded.
    const std::string& LastPlaySpinByAD() const { return _lastPlaySpinByAD; }

    // Kept for older saves; no feature reads them.
    bool HasDate() const { return _hasDate; }
    void SetHasDate(bool value);
    std::int32_t ClassicBestScoreToday() const { return _classicBestScoreToday; }
    void SetClassicBestScoreToday(std::int32_t value);
    const std::string& LastWoodColorInfo() const { return _lastWoodColorInfo; }
    void SetLastWoodColorInfo(std::string_view value);
    const std::string& LastStarBoardInfo() const { return _lastStarBoardInfo; }
    void SetLastStarBoardInfo(std::string_view value);
    std::int32_t LastGold() const { return _lastGold; }
    void SetLastGold(std::int32_t value);
    bool HasDateGuide() const { return _hasDateGuide; }
    void SetHasDateGuide(bool value);

    static constexpr std::int32_t GOLD_DEFAULT = 300;
    static constexpr std::int32_t CLASSIC_BEST_SCORE_TODAY_DEFAULT = 100;
    static constexpr std::int32_t CHALLENGE_SCORE_NEED_DEFAULT = 600;
    static constexpr std::int32_t CHALLENGE_SCORE_NEED_DEBUG = 60;

private:
    bool _isInit = false;
    bool _commitFailed = false;  // told once a run
    bool ReadFlag(std::string_view key, bool defaultValue) const;
    std::int32_t ReadInt(std::string_view key, std::int32_t defaultValue,
                         std::int32_t lowest) const;
    std::string ReadText(std::string_view key) const;
    std::string ReadDateText(std::string_view key) const;
    void WriteFlag(std::string_view key, bool& field, bool value);
    void WriteFlagIfChanged(std::string_view key, bool& field, bool value);
    void WriteInt(std::string_view key, std::int32_t& field, std::int32_t value);
    void WriteText(std::string_view key, std::string& field, std::string_view value);

    // Where a failed save is told: the app's log, or stderr for a store without an app.
    void Report(const std::string& line) const;

    engine::KeyValueStore& _store;
    WoodConfig& _config;
    engine::Log* _log = nullptr;

    bool _soundEnable = true;
    bool _musicEnable = true;
    bool _hasRate = false;
    bool _reviveShowed = false;
    bool _needGuide = true;
    std::int32_t _classicBestScore = 0;
    std::int32_t _classicCurScore = 0;
    std::string _lastBoardInfo;
    std::string _lastBlocksInfo;
    std::string _lastDate;
    std::int32_t _todayPlayCount = 0;
    std::int32_t _todayAutoCount = 0;
    std::int32_t _todayPlayScore = 0;
    std::string _trophyFirstDay;
    std::int32_t _gold = GOLD_DEFAULT;
    std::int32_t _proRotate = 0;
    bool _openTempBox = true;
    bool _hasPay = false;
    bool _hasRemoveAD = false;
    std::int32_t _todayFreeSpinNum = 1;
    std::string _lastPlaySpinByAD;
    std::string _lastLookADHome;
    std::int32_t _challengeFinishNum = 0;
    std::int32_t _roundClassic = 1;
    std::int32_t _roundChallengeSuc = 1;
    bool _hasDate = false;
    std::int32_t _classicBestScoreToday = CLASSIC_BEST_SCORE_TODAY_DEFAULT;
    std::string _lastWoodColorInfo;
    std::string _lastStarBoardInfo;
    std::int32_t _lastGold = GOLD_DEFAULT;
    bool _hasDateGuide = false;
};

}  // namespace Tessaroo
