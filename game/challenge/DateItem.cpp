/*
 * Collects a calendar cell's parts by child name, leaving a null pointer for whatever is absent.
 */
#include "game/challenge/DateItem.h"

#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "game/shell/SpriteSwitcher.h"

namespace Tessaroo {

DateItem DateItem::From(engine::Node* cell) {
    DateItem item;
    item.trans = cell;
    // A null cell gives an empty item, which callers recognise by its null trans.
    if (!cell) return item;
    if (engine::Node* text = cell->Find("Text")) item.txtDate = text->GetComponent<engine::Text>();
    if (engine::Node* image = cell->Find("Image"))
        item.imgTrophy = image->GetComponent<SpriteSwitcher>();
    if (engine::Node* bg = cell->Find("bg")) item.goTodayBg = bg->GetComponent<SpriteSwitcher>();
    item.goSelected = cell->Find("Selected");
    return item;
}

}  // namespace Tessaroo
