/*
 * Sets or clears the grey flag of the node's Image, looking the component up on each call.
 */
#include "game/util/GreyShow.h"

#include "engine/core/Node.h"
#include "engine/render/Image.h"

namespace Tessaroo {

void GreyShow::ShowGrey() {
    if (auto* ui = GetNode()->GetComponent<engine::Image>()) ui->grey = true;
}

void GreyShow::RemoveGrey() {
    if (auto* ui = GetNode()->GetComponent<engine::Image>()) ui->grey = false;
}

}  // namespace Tessaroo
