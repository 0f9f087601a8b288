#include "game/shell/HomeWideLayout.h"

#include <string_view>

#include "engine/core/Node.h"

namespace Tessaroo {

namespace {

// Room left at the window's edges and between neighbours, reference units.
constexpr float EDGE = 20;
constexpr float GAP = 24;

enum Slot {
    GOLD,
    ACHIEVE,
    LOOK_AD,
    SETTINGS,
    LOGO,
    SUBTITLE,
    BEST,
    PLAY,
    PREVIEW,
    ROW_BUTTON,  // the four round buttons keep their spacing
};

struct Named {
    std::string_view path;
    Slot slot;
};

constexpr Named PARTS[] = {
    {"Top/goGold", GOLD},
    {"Top/btnAchieve", ACHIEVE},
    {"Top/btnLookAD", LOOK_AD},
    {"Top/btnSettings", SETTINGS},
    {"Middle/Logo", LOGO},
    {"Middle/Subtitle", SUBTITLE},
    {"Middle/goBest", BEST},
    {"Bottom/btnPlay", PLAY},
    {"Middle/BoardPreview", PREVIEW},
    {"Bottom/btnChallenge", ROW_BUTTON},
    {"Bottom/btnShop", ROW_BUTTON},
    {"Bottom/btnCircle", ROW_BUTTON},
    {"Bottom/btnLeaderboard", ROW_BUTTON},
};

// The phone's layout, as the scene has it: the left stack's top (the logo's
// cells) and the parts' heights.
constexpr float LOGO_TOP = 532;
constexpr float LOGO_TO_SUBTITLE_BOTTOM = 300;
constexpr float BEST_HEIGHT = 90;
constexpr float PLAY_HEIGHT = 140;
constexpr float PREVIEW_HEIGHT = 352;
constexpr float ROW_HEIGHT = 160;  // a round button and its label
constexpr float ROW_BUTTON_HEIGHT = 120;

}  // namespace

void HomeWideLayout::Remember(engine::Node& centerNode) {
    _remembered = true;
    for (const Named& named : PARTS) {
        if (engine::Node* node = centerNode.Find(named.path)) {
            _parts.push_back({node, node->localPosition, named.slot});
        }
    }
}

void HomeWideLayout::Apply(engine::Node& centerNode, bool wide, float scale, int width, int height,
                           float visibleHeight) {
    if (!_remembered) {
        if (!wide) return;
        Remember(centerNode);
    }
    if (height <= 0 || scale <= 0) return;
    const float halfY = visibleHeight / scale * 0.5f;
    const float halfX = halfY * static_cast<float>(width) / static_cast<float>(height);
    const float left = -halfX * 0.5f;
    const float right = halfX * 0.5f;
    // The left stack: name, subtitle, best and play, in the middle of the height.
    const float leftStack = LOGO_TO_SUBTITLE_BOTTOM + 40 + BEST_HEIGHT + 30 + PLAY_HEIGHT;
    const float leftTop = leftStack * 0.5f - 20;
    const float logoShift = leftTop - LOGO_TOP;
    const float bestY = leftTop - LOGO_TO_SUBTITLE_BOTTOM - 40 - BEST_HEIGHT * 0.5f;
    const float playY = bestY - BEST_HEIGHT * 0.5f - 30 - PLAY_HEIGHT * 0.5f;
    // The right stack: the board picture over the round buttons.
    const float rightStack = PREVIEW_HEIGHT + 50 + ROW_HEIGHT;
    const float rightTop = rightStack * 0.5f - 30;
    const float previewY = rightTop - PREVIEW_HEIGHT * 0.5f;
    const float rowY = rightTop - PREVIEW_HEIGHT - 50 - ROW_BUTTON_HEIGHT * 0.5f;
    for (const Part& part : _parts) {
        const engine::Vec3 scene = part.scenePosition;
        if (!wide) {
            part.node->localPosition = scene;
            continue;
        }
        const engine::Vec2 size = part.node->size;
        engine::Vec2 at{scene.x, scene.y};
        switch (part.slot) {
            case GOLD:
                at = {-halfX + EDGE + size.x * 0.5f, halfY - EDGE - size.y * 0.5f};
                break;
            case ACHIEVE:  // beside the balance, whose width the scene gives as 250
                at = {-halfX + EDGE + 250 + GAP + size.x * 0.5f, halfY - EDGE - size.y * 0.5f};
                break;
            case SETTINGS:
                at = {halfX - EDGE - size.x * 0.5f, halfY - EDGE - size.y * 0.5f};
                break;
            case LOOK_AD:  // beside the settings button, 84 wide
                at = {halfX - EDGE - 84 - GAP - size.x * 0.5f, halfY - EDGE - size.y * 0.5f};
                break;
            case LOGO:
            case SUBTITLE:
                at = {left + scene.x, scene.y + logoShift};
                break;
            case BEST:
                at = {left + scene.x, bestY};
                break;
            case PLAY:
                at = {left + scene.x, playY};
                break;
            case PREVIEW:
                at = {right + scene.x, previewY};
                break;
            case ROW_BUTTON:
                at = {right + scene.x, rowY};
                break;
        }
        part.node->localPosition = {at.x, at.y, scene.z};
    }
}

}  // namespace Tessaroo
