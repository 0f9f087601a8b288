#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class App;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// The simulated store's confirmation sheet: the product's title and price
// with "Buy" and "Cancel", over everything else and swallowing every touch
// while shown; after a choice it says the store is at work until Hide().
class PurchaseOverlay : public engine::Behaviour {
public:
    static constexpr int LAYER = 21;
    static constexpr float CAMERA_DEPTH = 101;
    static constexpr float ORTHOGRAPHIC_SIZE = 640;
    static constexpr const char* BUY_OPERATION = "ConfirmPurchase";
    static constexpr const char* CANCEL_OPERATION = "CancelPurchase";
    static constexpr const char* WORKING_TEXT = "Processing...";

    PurchaseOverlay();

    // A persistent top-level node carrying the overlay.
    static PurchaseOverlay& Create(engine::App& app);

    // `onChoice` gets true for "Buy", false for "Cancel", once.
    void Ask(const std::string& title, const std::string& price,
             std::function<void(bool buy)> onChoice);
    void Hide();

    bool IsShowing() const { return _showing; }
    bool IsAsking() const { return static_cast<bool>(_onChoice); }
    engine::Node* Panel() const { return _panel; }

protected:
    void Awake() override;

private:
    void Build();
    void Choose(bool buy);
    engine::Node* AddButton(const char* name, const char* label, float x, const char* operation);

    engine::Node* _panel = nullptr;
    engine::Node* _buttons = nullptr;
    engine::Text* _title = nullptr;
    engine::Text* _price = nullptr;
    engine::Text* _status = nullptr;
    bool _showing = false;
    std::function<void(bool)> _onChoice;
};

}  // namespace Tessaroo
