#include "game/services/AdOverlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/services/OverlayFrame.h"

namespace Tessaroo {

namespace {

// Fixed frame steps do not sum to whole seconds exactly.
constexpr double COUNTDOWN_TOLERANCE = 1e-4;

engine::Node* AddLayered(engine::Node& parent, const char* name, engine::Vec3 position,
                         engine::Vec2 size) {
    return OverlayFrame::AddLayered(parent, name, position, size, AdOverlay::LAYER);
}

engine::Text* AddText(engine::Node& parent, const char* name, float y, int fontSize) {
    engine::Node* node = AddLayered(parent, name, {0, y, 0}, {640, 80});
    auto* text = node->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = {1, 1, 1, 1};
    return text;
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

void AdOverlay::Build() {
    if (_panel) return;
    _panel = OverlayFrame::Build(*GetNode(), LAYER, CAMERA_DEPTH, ORTHOGRAPHIC_SIZE,
                                 engine::Color{0.05f, 0.05f, 0.08f, 0.94f});
    _title = AddText(*_panel, "Title", 120, 48);
    _countdown = AddText(*_panel, "Countdown", -20, 40);

    _close = AddLayered(*_panel, "Close", {290, 560, 0}, {96, 96});
    _close->raycastTarget = true;
    _close->AddComponent<engine::Image>()->color = {0.85f, 0.85f, 0.85f, 1};
    engine::Text* cross = AddText(*_close, "Label", 0, 52);
    cross->text = "X";
    cross->color = {0.1f, 0.1f, 0.1f, 1};
    auto* button = _close->AddComponent<engine::Button>();
    button->operation = CLOSE_OPERATION;
    button->SetTarget(GetNode());
    _panel->SetActive(false);
}

void AdOverlay::Open(const char* title) {
    Build();
    _showing = true;
    _title->text = title;
    _panel->SetActive(true);
}

void AdOverlay::ShowInterstitial(std::function<void()> onClosed) {
    _onClosed = std::move(onClosed);
    _onRewarded = nullptr;
    _counting = false;
    _remaining = 0;
    Open("Advertisement");
    _countdown->text.clear();
}

void AdOverlay::ShowRewarded(double seconds, std::function<void()> onRewarded,
                             std::function<void()> onClosed) {
    _onClosed = std::move(onClosed);
    _onRewarded = std::move(onRewarded);
    _counting = true;
    _remaining = seconds;
    Open("Rewarded video");
    ShowRemaining();
}

void AdOverlay::Update(float deltaTime) {
    if (!_showing || !_counting) return;
    _remaining -= deltaTime;
    if (_remaining > COUNTDOWN_TOLERANCE) {
        ShowRemaining();
        return;
    }
    _remaining = 0;
    _counting = false;
    _countdown->text = "Reward earned";
    if (auto rewarded = std::exchange(_onRewarded, nullptr)) rewarded();
}

void AdOverlay::ShowRemaining() {
    _countdown->text =
        std::to_string(static_cast<int>(std::ceil(_remaining - COUNTDOWN_TOLERANCE)));
}

void AdOverlay::Close() {
    if (!_showing) return;
    _showing = false;
    _counting = false;
    _onRewarded = nullptr;
    _panel->SetActive(false);
    if (auto closed = std::exchange(_onClosed, nullptr)) closed();
}

}  // namespace Tessaroo
