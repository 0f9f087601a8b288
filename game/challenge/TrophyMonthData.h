#pragma once

namespace engine {
class Node;
}

namespace Tessaroo {

// One month of the trophy record.
struct TrophyMonthData {
    int iMonth = 1;
    int iCrownNum = 0;
    int iDayNum = 31;
    engine::Node* goSelect = nullptr;  // the month item's highlight
};

}  // namespace Tessaroo
