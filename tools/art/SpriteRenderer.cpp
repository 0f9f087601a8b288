/*
 * Paints layers in list order, then grades the finished canvas as a whole.
 */
#include "SpriteRenderer.h"

namespace Tessaroo::Art {

Canvas RenderSprite(const SpritePlan& plan) {
    Canvas canvas(plan.width, plan.height);
    for (const Layer& layer : plan.layers) layer.Paint(canvas);
    plan.grade.Apply(canvas);
    return canvas;
}

}  // namespace Tessaroo::Art
