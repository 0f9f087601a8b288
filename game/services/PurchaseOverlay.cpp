/*
 * Shows a purchase sheet and passes the player's choice to a callback. Build creates the nodes
 * once and leaves them hidden; Ask fills in the texts, stores the callback and shows the panel. A
 * button press reaches Choose through its operation name, and the sheet then stays up with the
 * working text until Hide or another Ask. _onChoice doubles as state: it is set only while a
 * choice is awaited.
 */
#include "game/services/PurchaseOverlay.h"

#include <utility>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/services/OverlayFrame.h"

namespace Tessaroo {

namespace {

engine::Node* AddLayered(engine::Node& parent, const char* name, engine::Vec3 position,
                         engine::Vec2 size) {
    return OverlayFrame::AddLayered(parent, name, position, size, PurchaseOverlay::LAYER);
}

// Puts the text in a fixed 560 by 80 box centred on the parent's x; callers choose only the
// height.
engine::Text* AddText(engine::Node& parent, const char* name, float y, int fontSize,
                      engine::Color color) {
    engine::Node* node = AddLayered(parent, name, {0, y, 0}, {560, 80});
    auto* text = node->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    return text;
}

}  // namespace

// Binds the same names that Build gives the two buttons; a name changed on one side only would
// leave its button without a handler.
PurchaseOverlay::PurchaseOverlay() {
    Bind(BUY_OPERATION, [this] { Choose(true); });
    Bind(CANCEL_OPERATION, [this] { Choose(false); });
}

PurchaseOverlay& PurchaseOverlay::Create(engine::App& app) {
    engine::Node* node = app.SceneRoot().AddChild("PurchaseOverlay");
    app.DontDestroyOnLoad(node);
    return *node->AddComponent<PurchaseOverlay>();
}

void PurchaseOverlay::Awake() {
    Build();
}

void PurchaseOverlay::Build() {
    // Awake and Ask both come through here; the guard keeps the second call from building another
    // tree, and lets Ask work before Awake has run.
    if (_panel) return;
    _panel = OverlayFrame::Build(*GetNode(), LAYER, CAMERA_DEPTH, ORTHOGRAPHIC_SIZE,
                                 engine::Color{0, 0, 0, 0.6f});
    // A sheet rising from the bottom, as a phone's store shows it.
    engine::Node* sheet = AddLayered(*_panel, "Sheet", {0, -400, 0}, {720, 480});
    // Centred at -400 and 480 high, the sheet spans -640 to -160, so its lower edge meets the
    // bottom of a view whose orthographic size is 640.
    sheet->AddComponent<engine::Image>()->color = {0.96f, 0.95f, 0.93f, 1};
    AddText(*sheet, "Store", 190, 26, {0.35f, 0.35f, 0.38f, 1})->text = "Local store";
    _title = AddText(*sheet, "Title", 110, 44, {0.1f, 0.1f, 0.12f, 1});
    _price = AddText(*sheet, "Price", 40, 40, {0.05f, 0.45f, 0.2f, 1});
    _status = AddText(*sheet, "Status", -90, 34, {0.2f, 0.2f, 0.24f, 1});
    // Shares the status line's height of -90: the status is empty while the buttons show, and the
    // buttons are hidden once it has text.
    _buttons = AddLayered(*sheet, "Buttons", {0, -90, 0}, {720, 120});
    AddButton("Cancel", "Cancel", -160, CANCEL_OPERATION);
    // Replaces the grey that AddButton gives each button.
    AddButton("Buy", "Buy", 160, BUY_OPERATION)->GetComponent<engine::Image>()->color = {
        0.1f, 0.55f, 0.25f, 1};
    _panel->SetActive(false);
}

engine::Node* PurchaseOverlay::AddButton(const char* name, const char* label, float x,
                                         const char* operation) {
    engine::Node* node = AddLayered(*_buttons, name, {x, 0, 0}, {260, 100});
    node->raycastTarget = true;
    node->AddComponent<engine::Image>()->color = {0.45f, 0.45f, 0.5f, 1};
    AddText(*node, "Label", 0, 40, {1, 1, 1, 1})->text = label;
    auto* button = node->AddComponent<engine::Button>();
    button->operation = operation;
    button->SetTarget(GetNode());
    return node;
}

void PurchaseOverlay::Ask(const std::string& title, const std::string& price,
                          std::function<void(bool buy)> onChoice) {
    Build();
    // A choice still awaited from an earlier Ask is dropped without its callback being called.
    _onChoice = std::move(onChoice);
    _title->text = title;
    _price->text = price;
    // Undoes what Choose left behind, so the sheet can be reused without a Hide in between.
    _status->text.clear();
    _buttons->SetActive(true);
    _showing = true;
    _panel->SetActive(true);
}

void PurchaseOverlay::Choose(bool buy) {
    // Emptied before the call, so a second press finds nothing and returns, and the callback may
    // itself call Ask or Hide without destroying the function that is running.
    auto choice = std::exchange(_onChoice, nullptr);
    if (!choice) return;
    // The sheet changes before the callback runs; the other way round, this would overwrite what a
    // Hide or new Ask inside it had set.
    _buttons->SetActive(false);
    _status->text = WORKING_TEXT;
    choice(buy);
}

void PurchaseOverlay::Hide() {
    // Closing drops an unanswered request; its callback gets neither true nor false.
    _onChoice = nullptr;
    _showing = false;
    if (_panel) _panel->SetActive(false);
}

}  // namespace Tessaroo
