/*
 * Holds the player's saved values in memory and writes each change through to the key-value store.
 * Init fills the fields from the store, replacing absent or unusable values with defaults, and
 * then sets the challenge numbers in the shared config. The setters change the field and the store
 * together through the Write helpers; new best scores, added gold and granted rotations are also
 * committed at once. Init has to come before the setters that compare, because they judge by the
 * field and not by the store.
 */
#include "game/playerdata/UserData.h"

#include <iostream>
#include <limits>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/DateText.h"
#include "game/playerdata/LocalConfig.h"
#include "game/util/SaturatingAdd.h"

namespace Tessaroo {

namespace {

// Passed to ReadInt as the lowest value, this turns its range check off, so a negative gold
// balance is kept as stored.
constexpr std::int32_t NO_LOWER_LIMIT = std::numeric_limits<std::int32_t>::min();

}  // namespace

UserData::UserData(engine::KeyValueStore& store, WoodConfig& config)
    : _store(store), _config(config) {}

// Only this form attaches a log; it delegates first, so the store and config are already bound
// when the log is fetched.
UserData::UserData(engine::App& app, WoodConfig& config) : UserData(app.Store(), config) {
    _log = &app.Extension<engine::Log>();
}

UserData::UserData(engine::App& app) : UserData(app, app.Extension<WoodConfig>()) {}

void UserData::Report(const std::string& line) const {
    if (_log) {
        _log->Write(line);
    } else {
        std::cerr << line << '\n';
    }
}

// Only reads the store: a default taken here is not written back. The order matters in two places,
// the gold balance before the last gold and the challenge round before ResetChallegeData.
void UserData::Init() {
    using K = LocalConfig;
    _isInit = true;
    _soundEnable = ReadFlag(K::SOUND_ENABLE, true);
    _musicEnable = ReadFlag(K::MUSIC_ENABLE, true);
    _hasRate = ReadFlag(K::HAS_RATE, false);
    _reviveShowed = ReadFlag(K::IS_VIDEO_SHOWED, false);
    _needGuide = ReadFlag(K::NEED_GUIDE, true);
    _classicBestScore = ReadInt(K::CLASSIC_BEST_SCORE, 0, 0);
    _classicCurScore = ReadInt(K::CLASSIC_CUR_SCORE, 0, 0);
    _lastBoardInfo = ReadText(K::LAST_BOARD_INFO);
    _lastBlocksInfo = ReadText(K::LAST_BLOCKS_INFO);
    _lastDate = ReadDateText(K::LAST_DATE);
    _todayPlayCount = ReadInt(K::TODAY_PLAY_COUNT, 0, 0);
    _todayAutoCount = ReadInt(K::TODAY_AUTO_COUNT, 0, 0);
    _todayPlayScore = ReadInt(K::TODAY_PLAY_SCORE, 0, 0);
    _trophyFirstDay = ReadDateText(K::TROPHY_FIRST_DAY);
    // Must be read before LAST_GOLD below, which uses this balance as its default.
    _gold = ReadInt(K::GOLD, GOLD_DEFAULT, NO_LOWER_LIMIT);
    _proRotate = ReadInt(K::PRO_ROTATE, 0, 0);
    _openTempBox = ReadFlag(K::OPEN_TEMP_BOX, true);
    _hasPay = ReadFlag(K::HAS_PAY, false);
    _hasRemoveAD = ReadFlag(K::REMOVE_AD, false);
    // Without a stored value the count starts at 1, whereas DailyReset sets it to 0 on a new day.
    _todayFreeSpinNum = ReadInt(K::TODAY_FREE_SPIN_NUM, 1, 0);
    _lastPlaySpinByAD = ReadText(K::LAST_PLAY_SPIN_BY_AD);
    _lastLookADHome = ReadText(K::LAST_LOOK_AD_HOME);
    _challengeFinishNum = ReadInt(K::CHALLENGE_FINISH_NUM, 0, 0);
    // Rounds count from 1, so a stored 0 or negative number reads as 1.
    _roundClassic = ReadInt(K::ROUND_CLASSIC, 1, 1);
    _roundChallengeSuc = ReadInt(K::ROUND_CHALLENGE_SUC, 1, 1);
    _hasDate = ReadFlag(K::HAS_DATE, false);
    _classicBestScoreToday =
        ReadInt(K::CLASSIC_BEST_SCORE_TODAY, CLASSIC_BEST_SCORE_TODAY_DEFAULT, 0);
    _lastWoodColorInfo = ReadText(K::LAST_WOOD_COLOR_INFO);
    _lastStarBoardInfo = ReadText(K::LAST_STAR_BOARD_INFO);
    // With no stored value the last gold equals the current balance, so the two start without a
    // difference.
    _lastGold = ReadInt(K::LAST_GOLD, _gold, NO_LOWER_LIMIT);
    _hasDateGuide = ReadFlag(K::HAS_DATE_GUIDE, false);
    // Needs _roundChallengeSuc, read above.
    ResetChallegeData();
}

// The flag alone is not enough: any classic score, current or best, rules the guide out even if
// the flag was never cleared.
bool UserData::NeedShowGuide() const {
    return _needGuide && _classicCurScore == 0 && _classicBestScore == 0;
}

// Rounds 1 to 3 give ice values 2 and 1, and from round 4 on they are 3 and 2.
// SetRoundChallengeSuc does not call this, so a changed round reaches the config only when this
// runs again.
void UserData::ResetChallegeData() {
    const bool seasoned = _roundChallengeSuc > 3;
    _config.CHALLENGE_ICE_HALF = seasoned ? 3 : 2;
    _config.CHALLENGE_ICE_ALL = seasoned ? 2 : 1;
    _config.CHALLENGE_SCORE_NEED =
        _config.DEBUG_MODE ? CHALLENGE_SCORE_NEED_DEBUG : CHALLENGE_SCORE_NEED_DEFAULT;
}

// Reports every failed flush, unlike CommitProgress. Only StoreError is caught; other exceptions
// go on to the caller.
bool UserData::SaveData() {
    try {
        _store.Flush();
        return true;
    } catch (const engine::StoreError& e) {
        Report(std::string("player data not saved: ") + e.what());
        return false;
    }
}

bool UserData::CommitProgress() {
    try {
        _store.Commit();
        return true;
    } catch (const engine::StoreError& e) {
        // Commits happen often during play, so only the first failure is reported; a later success
        // here does not clear the mark.
        if (!_commitFailed) Report(std::string("player data not saved: ") + e.what());
        _commitFailed = true;
        return false;
    }
}

void UserData::AddGold(std::int32_t add) {
    // A hand-edited balance near the int limit must not overflow.
    SetGold(SaturatingAdd(_gold, add));
    // Only a gain is committed at once. A negative amount still changes the field and the store
    // through SetGold, but without a commit.
    if (add > 0) CommitProgress();
}

// An empty value is ignored, so this cannot be used to clear a key: the earlier text stays.
void UserData::setLocalString(std::string_view keyStr, std::string_view valueStr) {
    if (valueStr.empty()) return;
    _store.SetString(keyStr, valueStr);
}

std::string UserData::getLocalString(std::string_view keyStr) const {
    return _store.GetString(keyStr, "");
}

void UserData::SetSoundEnable(bool value) {
    WriteFlagIfChanged(LocalConfig::SOUND_ENABLE, _soundEnable, value);
}
void UserData::SetMusicEnable(bool value) {
    WriteFlagIfChanged(LocalConfig::MUSIC_ENABLE, _musicEnable, value);
}
void UserData::SetHasRate(bool value) {
    WriteFlagIfChanged(LocalConfig::HAS_RATE, _hasRate, value);
}
void UserData::SetReviveShowed(bool value) {
    WriteFlagIfChanged(LocalConfig::IS_VIDEO_SHOWED, _reviveShowed, value);
}
void UserData::SetNeedGuide(bool value) {
    WriteFlagIfChanged(LocalConfig::NEED_GUIDE, _needGuide, value);
}
void UserData::SetOpenTempBox(bool value) {
    WriteFlagIfChanged(LocalConfig::OPEN_TEMP_BOX, _openTempBox, value);
}
void UserData::SetHasRemoveAD(bool value) {
    WriteFlagIfChanged(LocalConfig::REMOVE_AD, _hasRemoveAD, value);
}
void UserData::SetTodayFreeSpinNum(std::int32_t value) {
    if (value == _todayFreeSpinNum) return;
    WriteInt(LocalConfig::TODAY_FREE_SPIN_NUM, _todayFreeSpinNum, value);
}
void UserData::SetTrophyFirstDay(std::string_view value) {
    if (value == _trophyFirstDay) return;
    WriteText(LocalConfig::TROPHY_FIRST_DAY, _trophyFirstDay, value);
}

// The best score only rises: with a best of 500, setting 500 or 450 does nothing, not even a store
// write.
void UserData::SetClassicBestScore(std::int32_t value) {
    if (value <= _classicBestScore) return;
    // Reset together with the new best, so that one commit covers both keys.
    _store.SetInt(LocalConfig::CLASSIC_BEST_SCORE_SUBMIT, 0);
    WriteInt(LocalConfig::CLASSIC_BEST_SCORE, _classicBestScore, value);
    CommitProgress();
}

// Like the other plain setters, this takes the value as given, lower ones included, and does not
// commit.
void UserData::SetClassicCurScore(std::int32_t value) {
    WriteInt(LocalConfig::CLASSIC_CUR_SCORE, _classicCurScore, value);
}
void UserData::SetLastBoardInfo(std::string_view value) {
    WriteText(LocalConfig::LAST_BOARD_INFO, _lastBoardInfo, value);
}
void UserData::SetLastBlocksInfo(std::string_view value) {
    WriteText(LocalConfig::LAST_BLOCKS_INFO, _lastBlocksInfo, value);
}
void UserData::SetLastDate(std::string_view value) {
    WriteText(LocalConfig::LAST_DATE, _lastDate, value);
}
void UserData::SetTodayPlayCount(std::int32_t value) {
    WriteInt(LocalConfig::TODAY_PLAY_COUNT, _todayPlayCount, value);
}
void UserData::SetTodayAutoCount(std::int32_t value) {
    WriteInt(LocalConfig::TODAY_AUTO_COUNT, _todayAutoCount, value);
}
void UserData::SetTodayPlayScore(std::int32_t value) {
    WriteInt(LocalConfig::TODAY_PLAY_SCORE, _todayPlayScore, value);
}
void UserData::SetGold(std::int32_t value) {
    WriteInt(LocalConfig::GOLD, _gold, value);
}
void UserData::SetProRotate(std::int32_t value) {
    // Has to be worked out before WriteInt overwrites the field. Going from 3 to 5 commits, going
    // from 5 to 4 does not.
    const bool granted = value > _proRotate;
    WriteInt(LocalConfig::PRO_ROTATE, _proRotate, value);
    if (granted) CommitProgress();
}
void UserData::SetHasPay(bool value) {
    WriteFlag(LocalConfig::HAS_PAY, _hasPay, value);
}
void UserData::SetLastLookADHome(std::string_view value) {
    WriteText(LocalConfig::LAST_LOOK_AD_HOME, _lastLookADHome, value);
}
void UserData::SetChallengeFinishNum(std::int32_t value) {
    WriteInt(LocalConfig::CHALLENGE_FINISH_NUM, _challengeFinishNum, value);
}
void UserData::SetRoundClassic(std::int32_t value) {
    WriteInt(LocalConfig::ROUND_CLASSIC, _roundClassic, value);
}
void UserData::SetRoundChallengeSuc(std::int32_t value) {
    WriteInt(LocalConfig::ROUND_CHALLENGE_SUC, _roundChallengeSuc, value);
}

// Writes even when the value is unchanged, so the key exists in the store afterwards.
void UserData::SetHasDate(bool value) {
    WriteFlag(LocalConfig::HAS_DATE, _hasDate, value);
}
void UserData::SetClassicBestScoreToday(std::int32_t value) {
    WriteInt(LocalConfig::CLASSIC_BEST_SCORE_TODAY, _classicBestScoreToday, value);
}
void UserData::SetLastWoodColorInfo(std::string_view value) {
    WriteText(LocalConfig::LAST_WOOD_COLOR_INFO, _lastWoodColorInfo, value);
}
void UserData::SetLastStarBoardInfo(std::string_view value) {
    WriteText(LocalConfig::LAST_STAR_BOARD_INFO, _lastStarBoardInfo, value);
}
void UserData::SetLastGold(std::int32_t value) {
    WriteInt(LocalConfig::LAST_GOLD, _lastGold, value);
}
void UserData::SetHasDateGuide(bool value) {
    WriteFlag(LocalConfig::HAS_DATE_GUIDE, _hasDateGuide, value);
}

bool UserData::ReadFlag(std::string_view key, bool defaultValue) const {
    // Only the integer 1 is true, any other number false; a text is not a
    // flag at all (a hand edit, an old build) and reads as the default.
    if (!_store.HasKey(key)) return defaultValue;
    // A key held as text answers whatever default it is asked with.
    const std::int32_t value = _store.GetInt(key, 0);
    // Asking with two defaults exposes a text: it answers 0 and then 1, which differ. A stored 5
    // answers 5 both times and so passes on to read as false.
    if (value != _store.GetInt(key, 1)) return defaultValue;
    return value == 1;
}

// A value below the lowest is replaced by the default, not raised to the limit: a stored -2 free
// spins reads as 1, though the lowest allowed is 0.
std::int32_t UserData::ReadInt(std::string_view key, std::int32_t defaultValue,
                               std::int32_t lowest) const {
    const std::int32_t value = _store.GetInt(key, defaultValue);
    return value < lowest ? defaultValue : value;
}

std::string UserData::ReadText(std::string_view key) const {
    return _store.GetString(key, "");
}

// A text that DateText cannot split becomes empty. For the first trophy day, CheckNewDay takes
// that as not set and fills in the current date when it next starts a new day.
std::string UserData::ReadDateText(std::string_view key) const {
    std::string text = ReadText(key);
    return DateText::IsValid(text) ? text : std::string();
}

// The caller pairs key and field, and the pair must match the one in Init, or the value would load
// into another member next time.
void UserData::WriteFlag(std::string_view key, bool& field, bool value) {
    field = value;
    _store.SetInt(key, value ? 1 : 0);
}

// Compares with the field, not the store: setting a flag to the default that Init gave it writes
// nothing and leaves the key absent.
void UserData::WriteFlagIfChanged(std::string_view key, bool& field, bool value) {
    if (value == field) return;
    WriteFlag(key, field, value);
}

// Does no range check: a -1 written under a key that Init reads with lowest 0 comes back as that
// key's default on the next Init.
void UserData::WriteInt(std::string_view key, std::int32_t& field, std::int32_t value) {
    field = value;
    _store.SetInt(key, value);
}

void UserData::WriteText(std::string_view key, std::string& field, std::string_view value) {
    field = value;
    _store.SetString(key, value);
}

}  // namespace Tessaroo
