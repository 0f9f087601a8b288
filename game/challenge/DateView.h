#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/Sequence.h"
#include "game/challenge/DateItem.h"
#include "game/challenge/TrophyDayMap.h"
#include "game/shell/BaseView.h"

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

class ImageSwitcher;
class SpriteSwitcher;

// The daily challenge calendar: today's month or the one before, the crowns
// won, the month's trophy progress, and play for a chosen day. Opened after a
// first win of a day, it shows that day's crown flying in instead, then hands
// over to the challenge result and stores the new crown.
class DateView : public BaseView {
public:
    static constexpr int CELL_NUM = 37;  // 6 leading blanks + 31 days
    static constexpr float BAR_WIDTH = 290;
    static constexpr const char* STATE_IN = "DateView_In";
    static constexpr const char* STATE_OUT = "DateView_Out02";
    static constexpr const char* STATE_CROWN_GET = "Calendar_Crown_Get";
    static constexpr const char* STATE_CROWN_ADD = "Calendar_Crown_Add";
    static constexpr const char* STATE_TROPHY_GET = "Calendar_Trophy_Get";
    static constexpr const char* HOME_SCENE = "Home";
    // The crown collection's timeline, seconds.
    static constexpr float CROWN_WAIT = 1.5f;
    static constexpr float MASK_FADE = 0.3f;
    static constexpr float FLIGHT = 0.5f;
    static constexpr float LANDING_PAUSE = 0.3f;
    static constexpr float COUNTER_PAUSE = 0.2f;
    static constexpr float TROPHY_PAUSE = 0.5f;
    static constexpr float CLOSE_PAUSE = 0.5f;
    static constexpr float FLYING_SCALE = 0.8f;
    static constexpr float BAR_CROWN_OFFSET = 52;

    // Scene wiring.
    engine::Node* DayParent = nullptr;
    engine::Text* Month = nullptr;
    std::vector<std::string> CrownSprites;  // 0 won on the day, 1 won later
    SpriteSwitcher* csMonthTrophy = nullptr;
    SpriteSwitcher* imgCrownDay = nullptr;
    engine::Image* slider = nullptr;
    engine::Text* txtMonthMaxDays = nullptr;
    engine::Text* txtMonthInfo = nullptr;
    engine::Text* txtDayInfo = nullptr;
    engine::Node* goBtnPre = nullptr;
    engine::Node* goBtnNext = nullptr;
    engine::Node* goBtnPlay = nullptr;
    ImageSwitcher* csBtnPlay = nullptr;
    engine::Text* txtBtnPlay = nullptr;
    engine::Button* btnMonthTrophy = nullptr;
    engine::Animator* aniSelect = nullptr;
    engine::Animator* aniCollectCrown = nullptr;
    engine::Animator* aniTrophy1 = nullptr;
    engine::Animator* aniTrophy2 = nullptr;
    engine::Animator* aniTrophy3 = nullptr;

    int iYear = 0, iMonth = 0;
    int iYearToday = 0, iMonthToday = 0, iDayToday = 0;
    int iDaysThisMonth = 0;
    int iFirstDayThisMonth = 0;
    int iSelectDay = 1;
    TrophyDayMap trophyDataThisMonth;
    int crownNumThisMonth = 0;
    bool isOpenFromChallengeSuc = false;
    engine::Node* goChallengeCrown = nullptr;

    DateView();

    void Open(bool isOpenFromChallengeSuc, engine::Node* goChallengeCrown);
    void Open() override { Open(false, nullptr); }
    void ResetDate(std::optional<std::string_view> targetDate);
    void UpdateDate();
    int GetDefaultSelect() const;
    void UpdateDaily();
    void OnClickItem(int index);
    void onPreMonth();
    void onNextMonth();
    void OnPlay();
    void OnTrophy();
    void Close() override;
    void AfterPanelIn();
    void AfterPanelOut();

    bool CanClose() const { return _canClose; }
    bool IsTodayMonth() const { return iYear == iYearToday && iMonth == iMonthToday; }
    bool IsPlayable(int day) const;
    const DateItem& Item(int index) const { return _items[static_cast<std::size_t>(index)]; }
    // The tier index the crown collection reached (-1 while none).
    int TrophyPlayed() const { return _trophyPlayed; }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FindItems();
    int CrownSprite(int status) const;
    void ShowCrown(const DateItem& item, int sprite);
    void ShowMonth(int year, int month);
    void PlayCrownCollection();
    engine::Vec3 LocalInAniNode(const engine::Node* node) const;
    void ReturnCrown();
    void FinishCrownCollection();

    std::array<DateItem, CELL_NUM> _items{};
    bool _itemsFound = false;
    bool _canClose = false;
    engine::Animator* _ani = nullptr;
    engine::SequencePtr _crownSequence;
    // Where the handed-over crown came from, so it goes back before this view is destroyed.
    engine::Node* _crownHome = nullptr;
    engine::Vec3 _crownHomePosition{};
    int _crownHomeLayer = 0;
    int _trophyPlayed = -1;
};

}  // namespace Tessaroo
