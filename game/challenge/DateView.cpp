/*
 * Shows one month of challenge days as a grid with crowns, and plays the collection of a newly won
 * crown. Open either shows today's month for browsing or fills the challenge's month and hands
 * over to a timed sequence. ResetDate picks the month, UpdateDate draws the grid and sets the
 * first-day offset and month length, and UpdateDaily draws the chosen day from them, so they run
 * in that order. _canClose holds back Play and Close while the panel moves, and
 * isOpenFromChallengeSuc shuts out the player's input during the collection.
 */
#include "game/challenge/DateView.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "game/board/WoodConfig.h"
#include "game/challenge/ChallengeDate.h"
#include "game/challenge/DaysTool.h"
#include "game/challenge/TrophyConfig.h"
#include "game/challenge/TrophyRecordView.h"
#include "game/playerdata/UserData.h"
#include "game/round/GameSceneManager.h"
#include "game/round/IReviveRound.h"
#include "game/round/ImageSwitcher.h"
#include "game/round/ReviveLink.h"
#include "game/shell/HomeScene.h"
#include "game/shell/SpriteSwitcher.h"
#include "game/shell/UIManager.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"
#include "game/util/WoodUitl.h"

namespace Tessaroo {

namespace {

constexpr int BG_FUTURE = 0;
constexpr int BG_PLAYABLE = 1;
constexpr int PLAY_PICTURE = 0;
constexpr int REPLAY_PICTURE = 1;
constexpr const char* PLAY_LABEL = "PLAY";
constexpr const char* REPLAY_LABEL = "REPLAY";
// Bronze and silver sit where 10 and 20 crowns of the month reach on the bar.
constexpr int BRONZE_MARK = TrophyConfig::BRONZE_CROWNS * 290;
constexpr int SILVER_MARK = TrophyConfig::SILVER_CROWNS * 290;
constexpr int MARKER_OFFSET = 42;

void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

void SetText(engine::Text* text, std::string value) {
    if (text) text->text = std::move(value);
}

bool InHome(engine::App& app) {
    return app.Scenes().ActiveSceneName() == DateView::HOME_SCENE;
}

// Switches the node on before playing, so an effect that rests hidden becomes visible.
void PlayState(engine::Animator* ani, const char* state) {
    if (!ani) return;
    ani->GetNode()->SetActive(true);
    ani->Play(state);
}

}  // namespace

DateView::DateView() {
    Bind("OnPlay", [this] { OnPlay(); });
    Bind("OnTrophy", [this] { OnTrophy(); });
    Bind("onPreMonth", [this] { onPreMonth(); });
    Bind("onNextMonth", [this] { onNextMonth(); });
    Bind("Close", [this] { Close(); });
    Bind("AfterPanelIn", [this] { AfterPanelIn(); });
    // OnPlay invokes this one by name alone, so the spelling here and there must agree.
    Bind("AfterPanelOut", [this] { AfterPanelOut(); });
}

void DateView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("DayParent", DayParent);
    fields.Wire("Month", Month);
    fields.Field("CrownSprites", CrownSprites);
    fields.Wire("csMonthTrophy", csMonthTrophy);
    fields.Wire("imgCrownDay", imgCrownDay);
    fields.Wire("slider", slider);
    fields.Wire("txtMonthMaxDays", txtMonthMaxDays);
    fields.Wire("txtMonthInfo", txtMonthInfo);
    fields.Wire("txtDayInfo", txtDayInfo);
    fields.Wire("goBtnPre", goBtnPre);
    fields.Wire("goBtnNext", goBtnNext);
    fields.Wire("goBtnPlay", goBtnPlay);
    fields.Wire("csBtnPlay", csBtnPlay);
    fields.Wire("txtBtnPlay", txtBtnPlay);
    fields.Wire("btnMonthTrophy", btnMonthTrophy);
    fields.Wire("aniSelect", aniSelect);
    fields.Wire("aniCollectCrown", aniCollectCrown);
    fields.Wire("aniTrophy1", aniTrophy1);
    fields.Wire("aniTrophy2", aniTrophy2);
    fields.Wire("aniTrophy3", aniTrophy3);
}

void DateView::Awake() {
    _ani = GetNode()->GetComponent<engine::Animator>();
    FindItems();
}

// Only a scene change ends the view before its sequence does; the round and
// its crown go with the scene, so the crown is not moved back in a tree
// that is being taken down.
void DateView::OnDestroy() {
    if (_crownSequence) _crownSequence->Kill();
}

// The view is filled before its first activation (the crown collection keeps
// it hidden for a while), so the cells are found on first need.
void DateView::FindItems() {
    // Without a wired DayParent the flag stays unset and a later call tries again. Once set, it
    // keeps the cells from getting a second button and listener.
    if (_itemsFound || !DayParent) return;
    _itemsFound = true;
    for (int k = 1; k <= CELL_NUM; ++k) {
        DateItem& item = _items[static_cast<std::size_t>(k - 1)];
        // Children are named from Item1 while the array starts at 0, so Item1 lands in slot 0. A
        // missing child leaves trans null, and later loops skip it.
        item = DateItem::From(DayParent->Find("Item" + std::to_string(k)));
        if (!item.trans) continue;
        item.trans->raycastTarget = true;
        item.btnDate = item.trans->AddComponent<engine::Button>();
        item.btnDate->AddListener([this, k] { OnClickItem(k); });
    }
}

void DateView::Open(bool fromChallengeSuc, engine::Node* crown) {
    FindItems();
    isOpenFromChallengeSuc = fromChallengeSuc;
    goChallengeCrown = crown;
    // -1 means that no trophy has been awarded in this opening; the sequence later stores the
    // tier, 1 to 3.
    _trophyPlayed = -1;
    if (!fromChallengeSuc) {
        GetNode()->SetActive(true);
        // Closing waits for AfterPanelIn at the end of the entry clip; without such a clip it is
        // allowed at once.
        _canClose = false;
        if (_ani && _ani->HasState(STATE_IN)) {
            _ani->Play(STATE_IN);
        } else {
            _canClose = true;
        }
        ResetDate(std::nullopt);
        UpdateDate();
        // Needs the offset, month length and crowns that UpdateDate has just set.
        iSelectDay = GetDefaultSelect();
        UpdateDaily();
        SetActive(goBtnPlay, true);
        return;
    }
    // The selected day comes from the challenge's date, so no default is chosen. The view's node
    // is not switched on here; the sequence does that after its first wait.
    ResetDate(GetApp().Extension<WoodConfig>().Challenge_Date);
    UpdateDate();
    UpdateDaily();
    SetActive(goBtnPre, false);
    SetActive(goBtnNext, false);
    SetActive(goBtnPlay, false);
    // Off without the grey look: the trophy stays in sight for its animation.
    if (btnMonthTrophy) {
        for (const auto& component : btnMonthTrophy->GetNode()->Components()) {
            // Keeps the sprite switcher and the images running and disables the other components,
            // so the trophy can still change its picture but no longer reacts.
            if (component.get() != static_cast<engine::Behaviour*>(csMonthTrophy) &&
                !dynamic_cast<engine::Image*>(component.get())) {
                component->SetEnabled(false);
            }
        }
    }
    PlayCrownCollection();
}

void DateView::ResetDate(std::optional<std::string_view> targetDate) {
    engine::App& app = GetApp();
    // The player data's last date counts as today; the device clock is asked only when that text
    // cannot be read.
    auto today = ChallengeDate::Read(app.Extension<UserData>().LastDate());
    if (!today) {
        const engine::DateTime now = app.GetClock().Now();
        today = ChallengeDate{now.year, now.month, now.day};
    }
    iYearToday = today->year;
    iMonthToday = today->month;
    iDayToday = today->day;
    // Start from today's month, which a readable target date then replaces. The today fields stay
    // as they are, since IsPlayable compares against them.
    iYear = iYearToday;
    iMonth = iMonthToday;
    if (!targetDate) return;
    // A day that cannot be read shows today's month.
    if (const auto target = ChallengeDate::Read(*targetDate)) {
        iYear = target->year;
        iMonth = target->month;
        iSelectDay = target->day;
    }
}

bool DateView::IsPlayable(int day) const {
    // Year decides first, then month, then day. With today at 3/15/2024, every day of 12/2023 is
    // playable, days 1 to 15 of 3/2024 are, and 4/2024 has none.
    if (iYear != iYearToday) return iYear < iYearToday;
    if (iMonth != iMonthToday) return iMonth < iMonthToday;
    return day <= iDayToday;
}

int DateView::CrownSprite(int status) const {
    return status == TrophyConfig::CROWN_ON_THE_DAY ? 0 : 1;
}

void DateView::ShowCrown(const DateItem& item, int sprite) {
    // The crown takes the place of the day number, so the text is emptied.
    SetText(item.txtDate, "");
    if (!item.imgTrophy) return;
    item.imgTrophy->GetNode()->SetActive(true);
    // An index outside the list keeps the picture already there, while the crown node is still
    // switched on.
    if (sprite >= 0 && sprite < static_cast<int>(CrownSprites.size())) {
        item.imgTrophy->sprites = CrownSprites;
        item.imgTrophy->SetSprite(sprite);
    }
}

void DateView::UpdateDate() {
    FindItems();
    SetText(Month, std::string(DaysTool::MonthName(iMonth)));
    iDaysThisMonth = DaysTool::DaysFromMonth(iYear, iMonth);
    iFirstDayThisMonth = DaysTool::WeekFromDay(iYear, iMonth);
    for (int i = 0; i < CELL_NUM; ++i) {
        const DateItem& item = _items[static_cast<std::size_t>(i)];
        if (!item.trans) continue;
        // Turns a slot into a day. With an offset of 3, slot 3 is day 1, and slots 0 to 2 come out
        // below 1 and are hidden.
        const int day = i - iFirstDayThisMonth + 1;
        if (day < 1 || day > iDaysThisMonth) {
            item.trans->SetActive(false);
            continue;
        }
        item.trans->SetActive(true);
        SetText(item.txtDate, std::to_string(day));
        // Every crown goes off first and the loop over the stored days turns the right ones on;
        // otherwise crowns of the month shown before would remain.
        if (item.imgTrophy) item.imgTrophy->GetNode()->SetActive(false);
        if (item.goTodayBg) item.goTodayBg->SetSprite(IsPlayable(day) ? BG_PLAYABLE : BG_FUTURE);
    }
    // The arrows follow the guards in onPreMonth and onNextMonth: back works only from today's
    // month, forward only from another one.
    const bool todayMonth = IsTodayMonth();
    WoodUitl::GreyShow(goBtnPre, !todayMonth);
    WoodUitl::GreyShow(goBtnNext, todayMonth);

    TrophyConfig& trophies = TrophyConfig::Instance(GetApp());
    trophyDataThisMonth = trophies.LoadMonth(iYear, iMonth);
    for (const auto& [day, status] : trophyDataThisMonth) {
        // A stored day past the month's end would put a crown on a hidden cell.
        if (day > iDaysThisMonth) continue;
        ShowCrown(_items[static_cast<std::size_t>(iFirstDayThisMonth + day - 1)],
                  CrownSprite(status));
    }
    crownNumThisMonth = TrophyConfig::CrownNum(trophyDataThisMonth, iDaysThisMonth);
    SetText(txtMonthInfo, std::to_string(crownNumThisMonth) + "/" + std::to_string(iDaysThisMonth));
    SetText(txtMonthMaxDays, std::to_string(iDaysThisMonth));
    if (csMonthTrophy) {
        csMonthTrophy->SetSprite(TrophyConfig::GetTrophyIndex(crownNumThisMonth, iDaysThisMonth));
    }
    if (slider) {
        // The cast comes before the division, so 12 crowns in 30 days fill 0.4 and not 0.
        slider->fillAmount = static_cast<float>(crownNumThisMonth) / iDaysThisMonth;
    }
    // The division is between integers and drops the fraction. For bronze at 10 crowns in 31 days,
    // 2900 / 31 gives 93, and less 42 the marker sits at 51; in 30 days it sits at 54.
    if (aniTrophy1) {
        aniTrophy1->GetNode()->localPosition.x =
            static_cast<float>(BRONZE_MARK / iDaysThisMonth - MARKER_OFFSET);
    }
    if (aniTrophy2) {
        aniTrophy2->GetNode()->localPosition.x =
            static_cast<float>(SILVER_MARK / iDaysThisMonth - MARKER_OFFSET);
    }
}

int DateView::GetDefaultSelect() const {
    // Walks back from the last cell to find the latest playable day without a crown. If today is
    // the 15th and the 14th and 15th have crowns, the 13th is chosen.
    for (int i = CELL_NUM - 1; i >= 0; --i) {
        const int day = i - iFirstDayThisMonth + 1;
        if (day < 1 || day > iDaysThisMonth || !IsPlayable(day)) continue;
        const DateItem& item = _items[static_cast<std::size_t>(i)];
        // The crown picture's visibility, set by UpdateDate, is the answer; the stored data is
        // asked only when the cell has no such picture.
        const bool crowned =
            item.imgTrophy ? item.imgTrophy->GetNode()->ActiveSelf() : trophyDataThisMonth.Has(day);
        if (!crowned) return day;
    }
    // Reached when every playable day has its crown.
    return IsTodayMonth() ? iDayToday : 1;
}

void DateView::UpdateDaily() {
    SetText(txtDayInfo,
            std::string(DaysTool::MonthName(iMonth)) + " " + std::to_string(iSelectDay));
    // A selected day past the month's end counts as having no crown.
    const int status = iSelectDay <= iDaysThisMonth ? trophyDataThisMonth.Get(iSelectDay) : 0;
    if (imgCrownDay) {
        imgCrownDay->sprites = CrownSprites;
        // A day without a crown shows sprite 1 in grey, since CrownSprite is meaningful only for a
        // status above 0.
        imgCrownDay->SetSprite(status > 0 ? CrownSprite(status) : 1);
        if (auto* image = imgCrownDay->GetNode()->GetComponent<engine::Image>()) {
            image->grey = status <= 0;
        }
    }
    if (csBtnPlay) csBtnPlay->SetIndex(status > 0 ? REPLAY_PICTURE : PLAY_PICTURE);
    SetText(txtBtnPlay, status > 0 ? REPLAY_LABEL : PLAY_LABEL);
    // The reverse of the slot formula in UpdateDate: with an offset of 3, day 1 marks slot 3.
    // Setting every cell also clears the previous mark.
    const int selected = iFirstDayThisMonth + iSelectDay - 1;
    for (int i = 0; i < CELL_NUM; ++i) {
        SetActive(_items[static_cast<std::size_t>(i)].goSelected, i == selected);
    }
}

void DateView::OnClickItem(int index) {
    if (isOpenFromChallengeSuc) return;
    // The index counts from 1, unlike the slots, so there is no extra 1 to add: with an offset of
    // 3, Item4 is day 1.
    const int day = index - iFirstDayThisMonth;
    if (day < 1 || day > iDaysThisMonth) return;
    // Future days ignore the tap. Months other than today's can be taken whole, because browsing
    // reaches only backwards.
    if (!IsTodayMonth() || day <= iDayToday) {
        iSelectDay = day;
        UpdateDaily();
    }
}

void DateView::ShowMonth(int year, int month) {
    iYear = year;
    iMonth = month;
    // The grid comes before the default day, which is read from the new month's offset and crowns.
    UpdateDate();
    iSelectDay = GetDefaultSelect();
    UpdateDaily();
}

void DateView::onPreMonth() {
    // Leaving is allowed only from today's month, so browsing goes back one month at most.
    if (isOpenFromChallengeSuc || !IsTodayMonth()) return;
    // January steps into the year before: 1/2024 leads to 12/2023.
    if (iMonth == 1) {
        ShowMonth(iYear - 1, 12);
    } else {
        ShowMonth(iYear, iMonth - 1);
    }
}

void DateView::onNextMonth() {
    if (isOpenFromChallengeSuc || IsTodayMonth()) return;
    if (iMonth == 12) {
        ShowMonth(iYear + 1, 1);
    } else {
        ShowMonth(iYear, iMonth + 1);
    }
}

void DateView::OnPlay() {
    if (isOpenFromChallengeSuc || !_canClose) return;
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    // Cleared at once, so a second tap on Play, or one on Close, does nothing while the panel
    // leaves.
    _canClose = false;
    if (_ani && _ani->HasState(STATE_OUT)) {
        _ani->Play(STATE_OUT);
    } else {
        Invoke("AfterPanelOut", 0);
    }
    // Outside the home scene Play only leads back there, and the chosen day is not stored.
    if (!InHome(app)) {
        GameSceneManager::LoadLevel(app, HOME_SCENE, 1, {0, 0, 0, 1});
        return;
    }
    // Stored before GoGame, so the date is in place when the challenge round is started.
    app.Extension<WoodConfig>().Challenge_Date = ChallengeDate{iYear, iMonth, iSelectDay}.Write();
    if (HomeScene* home = HomeScene::Instance(app)) home->GoGame(WoodConfig::GameType::Challenge);
}

void DateView::OnTrophy() {
    // Does not look at _canClose, and leaves this view open.
    if (isOpenFromChallengeSuc) return;
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    if (UIManager* manager = UIManager::Instance(app)) {
        manager->ShowView<TrophyRecordView>(
            UIType::TrophyRecordView, [](TrophyRecordView& view) { view.Open(); }, false);
    }
}

void DateView::Close() {
    if (isOpenFromChallengeSuc || !_canClose) return;
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    // Cleared before closing, so that a repeated tap stops at the guard above.
    _canClose = false;
    BaseView::Close();
}

void DateView::AfterPanelIn() {
    // During a crown collection the view stays locked even after the panel has arrived;
    // FinishCrownCollection closes it.
    if (!isOpenFromChallengeSuc) _canClose = true;
}

void DateView::AfterPanelOut() {
    engine::App& app = GetApp();
    BaseView::Close();
    if (!InHome(app)) {
        GameSceneManager::LoadLevel(app, HOME_SCENE, 1, {0, 0, 0, 1});
    }
}

engine::Vec3 DateView::LocalInAniNode(const engine::Node* node) const {
    if (!node || !aniNode) return {};
    // Goes through world space, because the flying crown hangs under aniNode and its targets must
    // be in that node's coordinates. A missing node gives the origin.
    return aniNode->LocalToWorld().Inverse().TransformPoint(node->WorldPosition());
}

// Builds the whole collection as one sequence: the panel enters, the crown flies to its day, then
// to the counter, then to the bar, and a trophy may follow. Intervals equal to the flight time
// make each callback run when the flight before it ends. The callbacks run after this function has
// returned, so they capture locals by value; only the app's tween manager is held by reference.
// With a null crown the flights are skipped, but the counts still advance.
void DateView::PlayCrownCollection() {
    engine::App& app = GetApp();
    engine::Node* crown = goChallengeCrown;
    engine::Node* flying = crown ? crown->Find("Crown") : nullptr;
    // The inner "Crown" child is scaled while the whole crown node moves; without that child the
    // node does both.
    if (!flying) flying = crown;
    const int dayIndex = iFirstDayThisMonth + iSelectDay - 1;
    const DateItem* dayItem = dayIndex >= 0 && dayIndex < CELL_NUM
                                  ? &_items[static_cast<std::size_t>(dayIndex)]
                                  : nullptr;
    // Taken from the fill before the new crown is counted, so the crown lands where the bar ends
    // at that moment.
    const float barX = slider ? std::round(slider->fillAmount * BAR_WIDTH) : 0;
    const WoodConfig& config = app.Extension<WoodConfig>();
    // The status comes from the value still waiting to be saved, not from the month data that
    // UpdateDate loaded. If it holds none for this day, the later-day crown is used.
    const int status =
        TrophyConfig::GetMonthTrophy(config.Challenge_Need_Save_Value).Get(iSelectDay);
    const int sprite = CrownSprite(status > 0 ? status : TrophyConfig::CROWN_LATER);
    engine::TweenManager& tweens = app.Tweens();

    // Kept in a member so that OnDestroy can kill it; its callbacks use this view.
    _crownSequence = tweens.Sequence(GetNode());
    engine::Sequence& seq = *_crownSequence;
    seq.AppendInterval(CROWN_WAIT);
    seq.AppendCallback([this, crown, &tweens] {
        if (crown) {
            if (engine::Node* mask = crown->Find("Mask")) tweens.Fade(mask, 0, MASK_FADE);
            // The old parent, position and layer are noted before the move, because ReturnCrown
            // needs them to give the crown back.
            _crownHome = crown->Parent();
            _crownHomePosition = crown->localPosition;
            _crownHomeLayer = crown->layer;
            if (aniNode) {
                crown->SetParent(aniNode, true);
                crown->SetAsLastSibling();
                WoodUitl::SetLayer(crown, GetNode()->layer);
            }
            // A clip still running on the crown could work against the tweens that move it.
            if (auto* own = crown->GetComponent<engine::Animator>()) own->Stop();
            SetActive(crown->Find("Particle0"), false);
        }
        GetNode()->SetActive(true);
        if (_ani && _ani->HasState(STATE_IN)) _ani->Play(STATE_IN);
    });
    seq.AppendInterval(LANDING_PAUSE);
    seq.AppendCallback([this, crown, flying, dayItem, &tweens] {
        if (!crown) return;
        tweens.Move(crown, LocalInAniNode(dayItem ? dayItem->trans : nullptr), FLIGHT);
        tweens.Scale(flying, FLYING_SCALE, FLIGHT);
    });
    seq.AppendInterval(FLIGHT);
    seq.AppendCallback([this, crown, dayItem, sprite] {
        // The flying crown hides while the cell shows its own, and comes back for the next flight.
        SetActive(crown, false);
        if (!dayItem || !dayItem->trans) return;
        if (aniSelect) {
            engine::Node* select = aniSelect->GetNode();
            // One selection effect serves all cells, so it is moved to the day's cell and centred
            // there.
            select->SetParent(dayItem->trans);
            select->localPosition = {0, 0, 0};
            if (engine::Node* image = select->Find("Image")) {
                if (auto* switcher = image->GetComponent<SpriteSwitcher>()) {
                    switcher->sprites = CrownSprites;
                    switcher->SetSprite(sprite);
                }
            }
            PlayState(aniSelect, STATE_CROWN_GET);
        }
        ShowCrown(*dayItem, sprite);
    });
    seq.AppendInterval(LANDING_PAUSE);
    seq.AppendCallback([this, crown, flying, &tweens] {
        if (!crown) return;
        crown->SetActive(true);
        tweens.Move(crown, LocalInAniNode(aniCollectCrown ? aniCollectCrown->GetNode() : nullptr),
                    FLIGHT);
        tweens.Scale(flying, 1, FLIGHT);
    });
    seq.AppendInterval(FLIGHT);
    seq.AppendCallback([this, crown] {
        SetActive(crown, false);
        PlayState(aniCollectCrown, STATE_CROWN_ADD);
        SetText(txtMonthInfo,
                std::to_string(crownNumThisMonth + 1) + "/" + std::to_string(iDaysThisMonth));
    });
    seq.AppendInterval(COUNTER_PAUSE);
    seq.AppendCallback([crown, barX, &tweens] {
        if (!crown) return;
        crown->SetActive(true);
        tweens.MoveX(crown, barX - BAR_CROWN_OFFSET, FLIGHT);
    });
    seq.AppendInterval(FLIGHT);
    seq.AppendCallback([this, crown] {
        SetActive(crown, false);
        // The one place where the count goes up. The steps after it compare with the new number.
        ++crownNumThisMonth;
        if (slider) slider->fillAmount = static_cast<float>(crownNumThisMonth) / iDaysThisMonth;
        // Equality means a trophy plays only for the crown that reaches its mark: going from 9 to
        // 10 plays bronze, from 10 to 11 nothing. The full month is tested first.
        if (crownNumThisMonth == iDaysThisMonth) {
            PlayState(aniTrophy3, STATE_TROPHY_GET);
        } else if (crownNumThisMonth == TrophyConfig::SILVER_CROWNS) {
            PlayState(aniTrophy2, STATE_TROPHY_GET);
        } else if (crownNumThisMonth == TrophyConfig::BRONZE_CROWNS) {
            PlayState(aniTrophy1, STATE_TROPHY_GET);
        }
    });
    seq.AppendInterval(TROPHY_PAUSE);
    seq.AppendCallback([this] {
        // Repeats the same tests after the pause, so the month's trophy picture changes once the
        // marker's clip has had its time. Tier 1 is bronze, 2 silver and 3 the full month.
        int tier = -1;
        if (crownNumThisMonth == iDaysThisMonth) {
            tier = 3;
        } else if (crownNumThisMonth == TrophyConfig::SILVER_CROWNS) {
            tier = 2;
        } else if (crownNumThisMonth == TrophyConfig::BRONZE_CROWNS) {
            tier = 1;
        }
        if (tier < 0) return;
        _trophyPlayed = tier;
        if (csMonthTrophy) csMonthTrophy->SetSprite(tier);
    });
    seq.AppendInterval(CLOSE_PAUSE);
    seq.AppendCallback([this] { FinishCrownCollection(); });
}

void DateView::ReturnCrown() {
    engine::Node* crown = goChallengeCrown;
    // A null _crownHome means the crown was never lifted or is already back, so a second call does
    // nothing.
    if (!crown || !_crownHome || crown->IsDestroyed()) return;
    // The round still holds its crown: it must not go down with this view.
    crown->SetActive(false);
    // Parent first, since the saved position is relative to it.
    crown->SetParent(_crownHome);
    crown->localPosition = _crownHomePosition;
    WoodUitl::SetLayer(crown, _crownHomeLayer);
    // Undoes any scale the flights left on the child.
    if (engine::Node* flying = crown->Find("Crown")) flying->localScale = {1, 1, 1};
    _crownHome = nullptr;
}

void DateView::FinishCrownCollection() {
    engine::App& app = GetApp();
    // Has to come before Close, while the crown still hangs under this view.
    ReturnCrown();
    BaseView::Close();
    // At home there is no round waiting for its result, so nothing more is done.
    if (InHome(app)) return;
    if (IReviveRound* round = ReviveLink::Round(app)) round->ShowChallengeResult();
    // Runs after the animation, whose counts started from the month without this crown, and also
    // when no round is there to show a result.
    TrophyConfig::Instance(app).WritePendingRecord();
}

}  // namespace Tessaroo
