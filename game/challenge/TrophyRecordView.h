#pragma once

#include <string>
#include <vector>

#include "game/challenge/TrophyHistory.h"
#include "game/challenge/TrophyMonthData.h"
#include "game/shell/BaseView.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

class SpriteSwitcher;

// Every month since the player began, with its crowns and trophy; a chosen
// month says how many crowns the next trophy still needs.
class TrophyRecordView : public BaseView {
public:
    static constexpr float YEAR_HEIGHT = 64;
    static constexpr float MONTH_HEIGHT = 112;
    static constexpr float MONTH_WIDTH = 184;
    static constexpr int MONTHS_PER_ROW = 3;
    static constexpr float GROUP_GAP = 12;

    // Scene wiring: the list parent and the prefabs its entries are made from.
    engine::Node* tranContent = nullptr;
    std::string itemYear = "Prefabs/TrophyRecordYear";
    std::string itemGroup = "Prefabs/TrophyRecordGroup";
    std::string itemMonth = "Prefabs/TrophyRecordMonth";
    engine::Text* txtMonthDate = nullptr;
    engine::Text* txtMonthInfo = nullptr;
    SpriteSwitcher* csMonthTrophy = nullptr;

    int iYearNow = 0, iMonthNow = 0;
    std::vector<TrophyHistory::YearMonths> recordList;
    TrophyMonthData* tmdToday = nullptr;
    engine::Node* goLastSelect = nullptr;

    TrophyRecordView();

    void Open() override;
    void FillData();
    void AddItemYear(const std::string& strYear);
    void AddItemGroup(int year, std::vector<TrophyMonthData>& monthDataList);
    void OnItemClick(int iYear, TrophyMonthData* tmd);
    void UpdateMonthInfo(int iYear, const TrophyMonthData* tmd);
    static int GetTrophyIndex(int iCrownNum, int iDayNum);
    static std::string GetMonthInfo(int iCrownNum, int iDayNum);
    void OpenFinish() { _canClose = true; }
    void Close() override;

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void OnDrag(const engine::PointerEvent& eventData) override;

private:
    float _contentHeight = 0;
    float _contentTop = 0;
    bool _canClose = false;
};

}  // namespace Tessaroo
