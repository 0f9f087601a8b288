/*
 * Shows one sprite of a list on the node's image; SetIndex ignores an index out of range, and
 * remembers a valid one even when the node has no image.
 */
#include "game/round/ImageSwitcher.h"

#include <cstddef>

#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/resources/FieldSet.h"

namespace Tessaroo {

void ImageSwitcher::DescribeFields(engine::FieldSet& fields) {
    fields.Field("sprites", sprites);
}

void ImageSwitcher::SetIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return;
    _index = index;
    if (auto* image = GetNode()->GetComponent<engine::Image>()) {
        image->sprite = sprites[static_cast<std::size_t>(index)];
    }
}

}  // namespace Tessaroo
