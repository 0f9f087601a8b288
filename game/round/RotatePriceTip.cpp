/*
 * Shows or hides the price plate and picks its icon and text from the stock.
 */
#include "game/round/RotatePriceTip.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "game/round/ImageSwitcher.h"

namespace Tessaroo {

void RotatePriceTip::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("txtPrice", txtPrice);
    fields.Wire("csIcon", csIcon);
}

void RotatePriceTip::Show(bool open, int stock, int coinPrice) {
    GetNode()->SetActive(open);
    // Hiding leaves the old icon and text in place; the next opening rewrites them.
    if (!open) return;
    const bool fromStock = stock > 0;
    if (csIcon) csIcon->SetIndex(fromStock ? ICON_ROTATE : ICON_COIN);
    if (txtPrice) {
        // Stock 3 reads "1 of 3"; stock 0 at price 50 reads "50".
        txtPrice->text = fromStock ? "1 of " + std::to_string(stock) : std::to_string(coinPrice);
    }
}

}  // namespace Tessaroo
