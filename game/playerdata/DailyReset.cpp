#include "game/playerdata/DailyReset.h"

#include "engine/core/Clock.h"
#include "game/playerdata/DateText.h"
#include "game/playerdata/UserData.h"

namespace Tessaroo {

bool DailyReset::CheckNewDay() {
    const std::string today = _clock.Now().ShortDate();
    const auto last = DateText::Split(_data.LastDate());
    if (last && last == DateText::Split(today)) return false;

    if (_data.TrophyFirstDay().empty()) _data.SetTrophyFirstDay(today);
    _data.SetLastDate(today);
    _data.SetTodayPlayCount(0);
    _data.SetTodayAutoCount(0);
    _data.SetTodayPlayScore(0);
    // Free spins are not handed out daily: the wheel is paid by videos only.
    _data.SetTodayFreeSpinNum(0);
    return true;
}

}  // namespace Tessaroo
