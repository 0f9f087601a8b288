/*
 * Turns one SDL event at a time into an InputAction, with positions in drawn pixels counted up
 * from the bottom edge. Translate picks the case and leaves touches to Finger and focus reports to
 * FocusChange; an event that asks for nothing comes back as Kind::None. The held mouse button, the
 * finger slots and the focus state carry over between calls, so events must be passed in the order
 * they arrive.
 */
#include "engine/backend/sdl/SdlInput.h"

#include <algorithm>

namespace engine {

// With a window of 800 by 600 drawn at 1600 by 1200, the mouse at (100, 150) gives (200, 900). The
// divisors are at least 1, so a window of zero size cannot divide by zero.
Vec2 SdlInputTranslator::MouseToScreen(int x, int y, const WindowMetrics& m) {
    const float sx = static_cast<float>(m.pixelWidth) / std::max(1, m.windowWidth);
    const float sy = static_cast<float>(m.pixelHeight) / std::max(1, m.windowHeight);
    return {x * sx, m.pixelHeight - y * sy};
}

// The fractions already cover the whole window, so only the pixel size matters: y 0.25 at a height
// of 1200 gives 900.
Vec2 SdlInputTranslator::TouchToScreen(float x, float y, const WindowMetrics& m) {
    return {x * m.pixelWidth, (1 - y) * m.pixelHeight};
}

// Window and app events share this state, so losing focus and then going to the background yields
// one action. It starts as focused, so a first report of gained focus yields none.
InputAction SdlInputTranslator::FocusChange(bool hasFocus) {
    if (hasFocus == _focused) return {};
    _focused = hasFocus;
    InputAction action;
    action.kind = InputAction::Kind::Focus;
    action.hasFocus = hasFocus;
    return action;
}

InputAction SdlInputTranslator::Finger(const SDL_TouchFingerEvent& finger, std::uint32_t type,
                                       const WindowMetrics& metrics) {
    using Kind = InputAction::Kind;
    if (finger.touchId == SDL_MOUSE_TOUCHID) return {};
    int slot = -1;
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (_fingers[i].used && _fingers[i].finger == finger.fingerId) slot = i;
    }
    // A repeated down for a finger that already has a slot keeps that slot instead of taking a
    // second one.
    if (type == SDL_FINGERDOWN && slot < 0) {
        for (int i = 0; i < MAX_FINGERS && slot < 0; ++i) {
            if (!_fingers[i].used) slot = i;
        }
        // More fingers than slots: the extra ones are ignored until one lifts.
        if (slot < 0) return {};
        _fingers[slot] = {finger.fingerId, true};
    }
    // Moves and lifts of a finger that never got a slot end here.
    if (slot < 0) return {};
    InputAction action;
    action.kind = type == SDL_FINGERDOWN ? Kind::PointerDown
                  : type == SDL_FINGERUP ? Kind::PointerUp
                                         : Kind::PointerMove;
    action.pointerId = slot + 1;
    action.position = TouchToScreen(finger.x, finger.y, metrics);
    // Freed only after the lift has its pointer id. If fingers hold pointers 1 and 2 and the first
    // lifts, the next to touch becomes 1 while the other stays 2.
    if (type == SDL_FINGERUP) _fingers[slot].used = false;
    return action;
}

InputAction SdlInputTranslator::Translate(const SDL_Event& event, const WindowMetrics& metrics) {
    using Kind = InputAction::Kind;
    InputAction action;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return {};
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A release without a press seen here is dropped, so each mouse PointerUp follows a
            // PointerDown.
            if (!down && !_mouseDown) return {};
            _mouseDown = down;
            action.kind = down ? Kind::PointerDown : Kind::PointerUp;
            action.pointerId = MOUSE_POINTER;
            action.position = MouseToScreen(b.x, b.y, metrics);
            return action;
        }
        case SDL_MOUSEMOTION:
            // Hovering means nothing to a touch game; only drags are input.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return {};
            action.kind = Kind::PointerMove;
            action.pointerId = MOUSE_POINTER;
            action.position = MouseToScreen(event.motion.x, event.motion.y, metrics);
            return action;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return Finger(event.tfinger, event.type, metrics);
        case SDL_KEYDOWN:
            // Holding the key down gives one Back, not a stream of them.
            if (event.key.repeat) return {};
            if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                action.kind = Kind::Back;
            }
            // Any other key leaves with the kind still None.
            return action;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return FocusChange(true);
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return FocusChange(false);
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    action.kind = Kind::Resize;
                    return action;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                    action.kind = Kind::Redraw;
                    return action;
                default:
                    return {};
            }
        // Phones pause the app rather than unfocus a window.
        case SDL_APP_WILLENTERBACKGROUND:
            return FocusChange(false);
        case SDL_APP_DIDENTERFOREGROUND:
            return FocusChange(true);
        case SDL_RENDER_DEVICE_RESET:
            action.kind = Kind::DeviceReset;
            return action;
        case SDL_RENDER_TARGETS_RESET:
            // Only the contents of render targets are lost here, so a redraw is asked for rather
            // than a DeviceReset.
            action.kind = Kind::Redraw;
            return action;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            action.kind = Kind::Quit;
            return action;
        default:
            return {};
    }
}

}  // namespace engine
