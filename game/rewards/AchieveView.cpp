/*
 * Shows the achievement list and keeps its rows in step with AchieveManager. Awake loads the data,
 * numbers the rows and registers Refresh as the manager's update action, so a claim in one row
 * redraws them all. Open fills the rows and then reports whether a rewarded video is at hand.
 */
#include "game/rewards/AchieveView.h"

#include "engine/core/App.h"
#include "engine/resources/FieldSet.h"
#include "game/rewards/AchieveItem.h"
#include "game/rewards/AchieveManager.h"
#include "game/rewards/AchieveTipView.h"
#include "game/round/PopupEvents.h"
#include "game/services/AdsManager.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

namespace {
constexpr const char* PLACEMENT = "home_achieve";
}

AchieveView::AchieveView() {
    Bind("Close", [this] { Close(); });
}

void AchieveView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("rows", rows);
    fields.Wire("tip", tip);
}

void AchieveView::Awake() {
    AchieveManager& manager = AchieveManager::Instance(GetApp());
    manager.EnsureLoaded();
    manager.SetUpdateAction([this] { Refresh(); });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The position in the list decides which achievement a row shows; an empty slot still uses
        // up its number.
        if (rows[i]) rows[i]->SetIndex(static_cast<int>(i));
    }
}

void AchieveView::OnDestroy() {
    // The action captures this view while the manager belongs to the app, so one left behind could
    // call a destroyed view.
    AchieveManager::Instance(GetApp()).SetUpdateAction({});
}

void AchieveView::Refresh() {
    for (AchieveItem* row : rows) {
        if (row) row->Refresh();
    }
}

void AchieveView::Open() {
    BaseView::Open();
    Refresh();
    engine::App& app = GetApp();
    AdsManager& ads = app.Extension<AdsManager>();
    if (ads.IsDisenable()) return;
    PutPopupEvent(app, "rv", "rv_request", PLACEMENT);
    if (ads.IsRewardVideoLoaded()) PutPopupEvent(app, "rv", "rv_request_success", PLACEMENT);
}

void AchieveView::Close() {
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    BaseView::Close();
}

}  // namespace Tessaroo
