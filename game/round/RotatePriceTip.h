#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}  // namespace engine

namespace Tessaroo {

class ImageSwitcher;

// The plate shown while rotate mode is open, where the player picks the
// pieces to turn: what the turns will cost at the next drop, one power-up
// from the stock or, with none left, the coins.
class RotatePriceTip : public engine::Behaviour {
public:
    static constexpr int ICON_COIN = 0;
    static constexpr int ICON_ROTATE = 1;

    engine::Text* txtPrice = nullptr;
    ImageSwitcher* csIcon = nullptr;  // ICON_COIN or ICON_ROTATE

    // Shown exactly while the mode is open; the price follows the stock.
    void Show(bool open, int stock, int coinPrice);

    void DescribeFields(engine::FieldSet& fields) override;
};

}  // namespace Tessaroo
