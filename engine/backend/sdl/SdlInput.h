#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// What one SDL event asks of the game or of the frame loop.
struct InputAction {
    enum class Kind : std::uint8_t {
        None,
        PointerDown,
        PointerMove,
        PointerUp,
        Back,
        Focus,
        Resize,       // the window changed size: read the new one
        Redraw,       // the window's picture was lost: draw again
        DeviceReset,  // the renderer lost its textures
        Quit,
    };
    Kind kind = Kind::None;
    int pointerId = 0;
    Vec2 position;  // screen pixels, y up from the bottom edge
    bool hasFocus = false;
};

// The window in SDL's event coordinates and in drawn pixels; the two differ
// on high-density screens.
struct WindowMetrics {
    int windowWidth = 1, windowHeight = 1;
    int pixelWidth = 1, pixelHeight = 1;
};

// Turns SDL events into the engine's input. The mouse is pointer 0 (left
// button only); fingers take the lowest free pointer from 1 for as long as
// they touch. Events SDL makes up from the other kind (mouse from touch,
// touch from mouse) are dropped so nothing arrives twice, and repeated focus
// reports only count when focus changes.
class SdlInputTranslator {
public:
    static constexpr int MOUSE_POINTER = 0;
    static constexpr int MAX_FINGERS = 10;

    InputAction Translate(const SDL_Event& event, const WindowMetrics& metrics);

    // SDL counts mouse pixels from the top-left in window coordinates.
    static Vec2 MouseToScreen(int x, int y, const WindowMetrics& metrics);
    // Fingers come as fractions of the window, also from the top-left.
    static Vec2 TouchToScreen(float x, float y, const WindowMetrics& metrics);

private:
    InputAction Finger(const SDL_TouchFingerEvent& finger, std::uint32_t type,
                       const WindowMetrics& metrics);
    InputAction FocusChange(bool hasFocus);

    struct FingerSlot {
        SDL_FingerID finger = 0;
        bool used = false;
    };
    std::array<FingerSlot, MAX_FINGERS> _fingers{};
    bool _mouseDown = false;
    bool _focused = true;
};

}  // namespace engine
