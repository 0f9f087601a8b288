/*
 * Fills a scrolling list with a header and a group of month items per year, and describes one
 * chosen month in the texts and trophy image. Open runs FillData, which rebuilds recordList,
 * creates the nodes from the top down and picks the current month. A month's button then leads
 * through OnItemClick to UpdateMonthInfo. The buttons and tmdToday hold pointers into recordList,
 * so its entries must stay in place until the next fill. _contentHeight grows as entries are added
 * and later limits OnDrag.
 */
#include "game/challenge/TrophyRecordView.h"

#include <algorithm>
#include <iostream>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/resources/Prefab.h"
#include "game/challenge/DaysTool.h"
#include "game/challenge/TrophyConfig.h"
#include "game/shell/SpriteSwitcher.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

namespace {

// A prefab that cannot be made is logged and answered as null, so callers drop that entry and the
// view stays up.
engine::Node* Make(engine::App& app, const std::string& prefab, engine::Node* parent) {
    try {
        return engine::Instantiate(app, prefab, parent);
    } catch (const std::exception& error) {
        app.Extension<engine::Log>().Write(std::string("trophy record: ") + error.what());
        return nullptr;
    }
}

void SetChildText(engine::Node* node, const char* child, const std::string& value) {
    engine::Node* found = node ? node->Find(child) : nullptr;
    if (auto* text = found ? found->GetComponent<engine::Text>() : nullptr) text->text = value;
}

}  // namespace

TrophyRecordView::TrophyRecordView() {
    Bind("Close", [this] { Close(); });
    Bind("OpenFinish", [this] { OpenFinish(); });
}

void TrophyRecordView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("tranContent", tranContent);
    fields.Field("itemYear", itemYear);
    fields.Field("itemGroup", itemGroup);
    fields.Field("itemMonth", itemMonth);
    fields.Wire("txtMonthDate", txtMonthDate);
    fields.Wire("txtMonthInfo", txtMonthInfo);
    fields.Wire("csMonthTrophy", csMonthTrophy);
}

void TrophyRecordView::Awake() {
    const engine::DateTime now = GetApp().GetClock().Now();
    iYearNow = now.year;
    iMonthNow = now.month;
}

void TrophyRecordView::Open() {
    BaseView::Open();
    _canClose = true;
    FillData();
}

int TrophyRecordView::GetTrophyIndex(int iCrownNum, int iDayNum) {
    return TrophyConfig::GetTrophyIndex(iCrownNum, iDayNum);
}

std::string TrophyRecordView::GetMonthInfo(int iCrownNum, int iDayNum) {
    return TrophyHistory::GetMonthInfo(iCrownNum, iDayNum);
}

void TrophyRecordView::FillData() {
    // Year 0 marks a date not read yet, in case the fill runs before Awake.
    if (iYearNow == 0) Awake();
    recordList = TrophyHistory::Build(GetApp(), iYearNow, iMonthNow);
    // The assignment above ended the old entries, and the old items go next, so neither pointer
    // may survive into the new list.
    tmdToday = nullptr;
    goLastSelect = nullptr;
    if (tranContent) {
        for (std::size_t i = 0; i < tranContent->ChildCount(); ++i)
            tranContent->Child(i)->Destroy();
        _contentTop = tranContent->localPosition.y;
    }
    _contentHeight = 0;
    // By reference: AddItemGroup keeps the entries' addresses, and a copy would be gone by the
    // time a button is pressed.
    for (auto& [year, months] : recordList) {
        AddItemYear(std::to_string(year));
        AddItemGroup(year, months);
        if (year == iYearNow && !months.empty() && months.front().iMonth == iMonthNow) {
            tmdToday = &months.front();
        }
    }
    UpdateMonthInfo(iYearNow, tmdToday);
}

void TrophyRecordView::AddItemYear(const std::string& strYear) {
    engine::Node* item = tranContent ? Make(GetApp(), itemYear, tranContent) : nullptr;
    if (!item) return;
    item->SetName("Year" + strYear);
    // Entries sit at negative y; the header's middle lies half its height below the running total,
    // at -32 for the first.
    item->localPosition = {0, -_contentHeight - YEAR_HEIGHT / 2, 0};
    SetChildText(item, "Text", strYear);
    _contentHeight += YEAR_HEIGHT;
}

void TrophyRecordView::AddItemGroup(int year, std::vector<TrophyMonthData>& monthDataList) {
    engine::App& app = GetApp();
    engine::Node* group = tranContent ? Make(app, itemGroup, tranContent) : nullptr;
    if (!group) return;
    group->SetName("Group" + std::to_string(year));
    group->localPosition = {0, -_contentHeight, 0};
    int index = 0;
    for (TrophyMonthData& tmd : monthDataList) {
        engine::Node* item = Make(app, itemMonth, group);
        // The months already made stay, and the height below counts only those.
        if (!item) break;
        item->SetName("Month" + std::to_string(tmd.iMonth));
        item->SetActive(true);
        const int column = index % MONTHS_PER_ROW;
        const int row = index / MONTHS_PER_ROW;
        // Column 1 is the middle one, at x 0: index 4 gives column 1 and row 1, so x 0 and y -168.
        item->localPosition = {(column - 1) * MONTH_WIDTH, -(row + 0.5f) * MONTH_HEIGHT, 0};
        SetChildText(item, "Month", std::string(DaysTool::MonthName(tmd.iMonth)));
        SetChildText(item, "Info",
                     std::to_string(tmd.iCrownNum) + "/" + std::to_string(tmd.iDayNum));
        if (engine::Node* trophy = item->Find("Trophy")) {
            if (auto* switcher = trophy->GetComponent<SpriteSwitcher>()) {
                switcher->SetSprite(GetTrophyIndex(tmd.iCrownNum, tmd.iDayNum));
            }
        }
        tmd.goSelect = item->Find("BGLight");
        if (tmd.goSelect) tmd.goSelect->SetActive(false);
        if (auto* button = item->GetComponent<engine::Button>()) {
            TrophyMonthData* entry = &tmd;
            button->AddListener([this, year, entry] { OnItemClick(year, entry); });
        }
        ++index;
    }
    // Rounds up, so a part-filled row counts in full: 4 months take 2 rows, 2 * 112 + 12 = 236.
    const int rows = (index + MONTHS_PER_ROW - 1) / MONTHS_PER_ROW;
    _contentHeight += rows * MONTH_HEIGHT + GROUP_GAP;
}

void TrophyRecordView::OnItemClick(int iYear, TrophyMonthData* tmd) {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    // Switched off before the new one goes on, so pressing the chosen month again leaves it lit.
    if (goLastSelect) goLastSelect->SetActive(false);
    UpdateMonthInfo(iYear, tmd);
}

void TrophyRecordView::UpdateMonthInfo(int iYear, const TrophyMonthData* tmd) {
    if (!tmd) return;
    if (tmd->goSelect) tmd->goSelect->SetActive(true);
    // Kept even when null, so the next press does not act on an earlier month's highlight.
    goLastSelect = tmd->goSelect;
    if (txtMonthDate) {
        txtMonthDate->text =
            std::string(DaysTool::MonthName(tmd->iMonth)) + " " + std::to_string(iYear);
    }
    if (txtMonthInfo) txtMonthInfo->text = GetMonthInfo(tmd->iCrownNum, tmd->iDayNum);
    if (csMonthTrophy) csMonthTrophy->SetSprite(GetTrophyIndex(tmd->iCrownNum, tmd->iDayNum));
}

void TrophyRecordView::Close() {
    // A close clears the flag, so a second press does nothing until Open or OpenFinish sets it
    // again.
    if (!_canClose) return;
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    _canClose = false;
    BaseView::Close();
}

// A long history scrolls: the list follows a vertical drag, kept within its length.
void TrophyRecordView::OnDrag(const engine::PointerEvent& eventData) {
    if (!tranContent || !tranContent->Parent()) return;
    const float visible = tranContent->Parent()->size.y;
    // A list shorter than its parent gives 0, which pins it to _contentTop and keeps the clamp's
    // bounds in order.
    const float overflow = std::max(0.0f, _contentHeight - visible);
    // On a screen 2560 high a drag of 100 moves the list by 50; the floor of 1 avoids a division
    // by zero.
    const float scale = 1280.0f / static_cast<float>(std::max(1, GetApp().ScreenHeight()));
    const float y = tranContent->localPosition.y + eventData.delta.y * scale;
    tranContent->localPosition.y = std::clamp(y, _contentTop, _contentTop + overflow);
}

}  // namespace Tessaroo
