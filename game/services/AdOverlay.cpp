/*
 * Shows a simulated advertisement and reports its outcome through callbacks. Build creates the
 * nodes once and leaves them hidden; the two Show methods store the callbacks, set the timing and
 * call Open. An interstitial then waits for Close, while a rewarded video counts down in Update,
 * runs the reward callback and starts a short delay that ends in Close. Close is the shared way
 * out: it resets the state, hides the panel and runs the closing callback.
 */
#include "game/services/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/services/OverlayFrame.h"

namespace Tessaroo {

namespace {

// Fixed frame steps do not sum to whole seconds exactly.
constexpr double COUNTDOWN_TOLERANCE = 1e-4;

// The board the advertisement stands on, in reference pixels.
constexpr engine::Vec2 BOARD_SIZE{620, 900};
constexpr float BAR_WIDTH = 440;
// Leaves 6 units of the bar's back visible at each end.
constexpr float BAR_FILL_WIDTH = 428;
constexpr float CELL = 92;
// The promoted game's logo: a T of wooden cells, as on the home screen.
constexpr struct {
    float x, y;
    const char* sprite;
} LOGO_CELLS[] = {{-CELL, 40, "Sprites/wood_cell_1"},
                  {0, 40, "Sprites/wood_cell_3"},
                  {CELL, 40, "Sprites/wood_cell_1"},
                  {0, 40 - CELL, "Sprites/wood_cell_5"}};

engine::Node* AddPicture(engine::Node& parent, const char* name, engine::Vec3 position,
                         engine::Vec2 size, const char* sprite) {
    return OverlayFrame::AddPicture(parent, name, position, size, AdOverlay::LAYER, sprite);
}

engine::Text* AddText(engine::Node& parent, const char* name, float y, engine::Vec2 size,
                      int fontSize, engine::Color color) {
    return OverlayFrame::AddText(parent, name, {0, y, 0}, size, AdOverlay::LAYER, fontSize, color);
}

}  // namespace

AdOverlay::AdOverlay() {
    Bind(CLOSE_OPERATION, [this] { Close(); });
}

AdOverlay& AdOverlay::Create(engine::App& app) {
    engine::Node* node = app.SceneRoot().AddChild("AdOverlay");
    app.DontDestroyOnLoad(node);
    return *node->AddComponent<AdOverlay>();
}

void AdOverlay::Awake() {
    Build();
}

void AdOverlay::BuildPromo(engine::Node& board) {
    engine::Node* screen = AddPicture(board, "Screen", {0, 90, 0}, {500, 500}, "Sprites/ad_screen");
    // The shift of 50 puts the T's top bar at 90 and its stem at -2.
    for (const auto& cell : LOGO_CELLS) {
        AddPicture(*screen, "Cell", {cell.x, cell.y + 50, 0}, {CELL, CELL}, cell.sprite);
    }
    AddText(*screen, "Name", -120, {460, 80}, 60, OverlayFrame::TITLE_COLOR)->text = "TESSAROO";
    AddText(*screen, "Line", -175, {460, 40}, 28, OverlayFrame::TEXT_COLOR)->text =
        "a wooden puzzle a day";
}

void AdOverlay::Build() {
    // Awake and Open both call this, so a second call must not build the nodes again.
    if (_panel) return;
    _panel = OverlayFrame::Build(*GetNode(), LAYER, CAMERA_DEPTH, ORTHOGRAPHIC_SIZE,
                                 OverlayFrame::DIM_COLOR);
    _board = AddPicture(*_panel, "Board", {}, BOARD_SIZE, "Sprites/calendar_panel");
    _title = AddText(*_board, "Title", 390, {560, 70}, 44, OverlayFrame::TITLE_COLOR);
    BuildPromo(*_board);

    _hint = AddText(*_board, "Hint", -210, {560, 44}, 28, OverlayFrame::TEXT_COLOR);
    _progress = AddPicture(*_board, "Progress", {0, -265, 0}, {BAR_WIDTH, 30}, "Sprites/bar_back");
    _progressFill =
        AddPicture(*_progress, "Fill", {0, 0, 0}, {BAR_FILL_WIDTH, 20}, "Sprites/bar_fill");
    // A left pivot placed at the bar's left end, -214, makes the horizontal scale grow the fill
    // rightwards only.
    _progressFill->pivot = {0, 0.5f};
    _progressFill->localPosition = {-BAR_FILL_WIDTH * 0.5f, 0, 0};
    engine::Node* plate =
        AddPicture(*_board, "Plate", {0, -355, 0}, {360, 100}, "Sprites/panel_score");
    // A nine-slice plate, as in the prefabs: its corners keep their shape on any width.
    auto* plateImage = plate->GetComponent<engine::Image>();
    plateImage->slice = {54, 60, 54, 54};
    plateImage->sliceScale = 100.0f / 180;
    _countdown = AddText(*plate, "Countdown", 0, {340, 80}, 40, OverlayFrame::TEXT_COLOR);

    _close = OverlayFrame::AddCloseButton(*_panel, {}, LAYER, CLOSE_OPERATION, *GetNode());
    _panel->SetActive(false);
}

void AdOverlay::Open(const char* title, bool rewarded) {
    Build();
    _showing = true;
    // Negative means no closing delay is running; a leftover one would shut the new ad.
    _closeIn = -1;
    _title->text = title;
    _hint->text = rewarded ? "Watch to the end for your reward" : "Thanks for playing!";
    _progress->SetActive(rewarded);
    // The countdown's parent is the plate, so the backing is shown and hidden with the text.
    _countdown->GetNode()->Parent()->SetActive(rewarded);
    _panel->SetActive(true);
    OverlayFrame::Fit(GetApp(), *_panel, *_board, {BOARD_SIZE.x * 0.5f, BOARD_SIZE.y * 0.5f},
                      _close);
}

void AdOverlay::ShowInterstitial(std::function<void()> onClosed) {
    _onClosed = std::move(onClosed);
    _onRewarded = nullptr;
    _counting = false;
    _remaining = 0;
    Open("ADVERTISEMENT", false);
    _countdown->text.clear();
}

void AdOverlay::ShowRewarded(double seconds, std::function<void()> onRewarded,
                             std::function<void()> onClosed) {
    _onClosed = std::move(onClosed);
    _onRewarded = std::move(onRewarded);
    _counting = true;
    _length = seconds;
    _remaining = seconds;
    GetApp().RequestFrame();
    Open("REWARDED VIDEO", true);
    ShowRemaining();
}

void AdOverlay::Update(float deltaTime) {
    if (!_showing) return;
    // Refitted on each update, since the window may change size while the ad is shown.
    OverlayFrame::Fit(GetApp(), *_panel, *_board, {BOARD_SIZE.x * 0.5f, BOARD_SIZE.y * 0.5f},
                      _close);
    if (_closeIn >= 0) {
        _closeIn -= deltaTime;
        if (_closeIn <= COUNTDOWN_TOLERANCE) Close();
        return;
    }
    if (!_counting) return;
    _remaining -= deltaTime;
    if (_remaining > COUNTDOWN_TOLERANCE) {
        ShowRemaining();
        return;
    }
    _remaining = 0;
    _counting = false;
    _countdown->text = "Reward earned";
    _hint->text = "Well watched!";
    _progressFill->localScale = {1, 1, 1};
    // Set before the reward callback runs: that callback may close the overlay or open another ad,
    // and a delay set afterwards would apply to the new one.
    _closeIn = REWARDED_CLOSE_DELAY;
    // The member is emptied before the call, so the reward runs at most once.
    if (auto rewarded = std::exchange(_onRewarded, nullptr)) rewarded();
}

void AdOverlay::ShowRemaining() {
    // With 4.00005 s left after uneven steps, the tolerance makes this 4 rather than 5.
    _countdown->text =
        std::to_string(static_cast<int>(std::ceil(_remaining - COUNTDOWN_TOLERANCE)));
    // A length of zero counts as fully played, which avoids dividing by it.
    const double played = _length > 0 ? 1.0 - _remaining / _length : 1.0;
    _progressFill->localScale = {static_cast<float>(std::clamp(played, 0.0, 1.0)), 1, 1};
}

void AdOverlay::Close() {
    if (!_showing) return;
    _showing = false;
    _counting = false;
    _closeIn = -1;
    // Closing early drops the reward here; after a full countdown it is already empty.
    _onRewarded = nullptr;
    _panel->SetActive(false);
    // Runs last, with the state reset and the member emptied, so the callback can show another ad
    // without its new callbacks being lost.
    if (auto closed = std::exchange(_onClosed, nullptr)) closed();
}

}  // namespace Tessaroo
