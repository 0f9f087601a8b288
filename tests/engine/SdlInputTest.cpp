// SDL's events as the engine's input, without a window: made-up events through the translator.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlInput.h"

namespace {

using engine::InputAction;
using engine::SdlInputTranslator;
using engine::Vec2;
using engine::WindowMetrics;
using Kind = InputAction::Kind;

// Passes single SDL events to the translator and checks the action each becomes, with Kind::None
// for those it drops. The helpers below build the events from zeroed ones, filling in only what a
// test needs. The translator remembers the mouse press, the pointer each finger holds and the
// focus, so the order of events within a test matters and each such test starts with a new
// translator. The window's metrics go along with every call, because positions are converted from
// them.
const WindowMetrics WINDOW{450, 800, 450, 800};
// A high-density screen: twice the pixels of the window's points.
const WindowMetrics DENSE{450, 800, 900, 1600};

// SDL_Event is a union, so the type decides whether the motion or the button fields are filled.
// The value of which names the device; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made
// from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives touch positions as shares of the window from 0 to 1, not in points. The default touch
// id only has to differ from SDL_MOUSE_TOUCHID, which marks a touch made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A repeat other than 0 marks the events SDL keeps sending while a key is held.
SDL_Event Key(SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(SdlInput, ScreenPointsCountUpFromTheBottomInDrawnPixels) {
    EXPECT_EQ(SdlInputTranslator::MouseToScreen(0, 0, WINDOW), (Vec2{0, 800}));
    EXPECT_EQ(SdlInputTranslator::MouseToScreen(225, 400, WINDOW), (Vec2{225, 400}));
    EXPECT_EQ(SdlInputTranslator::MouseToScreen(10, 790, WINDOW), (Vec2{10, 10}));
    // The height is flipped and scaled: (800 - 790) * 1600 / 800 = 20, and across, 10 * 900 / 450
    // = 20.
    EXPECT_EQ(SdlInputTranslator::MouseToScreen(10, 790, DENSE), (Vec2{20, 20}));
    EXPECT_EQ(SdlInputTranslator::TouchToScreen(0.5f, 0.25f, WINDOW), (Vec2{225, 600}));
    // A quarter of the way down leaves three quarters below: 0.75 * 1600 = 1200.
    EXPECT_EQ(SdlInputTranslator::TouchToScreen(0.5f, 0.25f, DENSE), (Vec2{450, 1200}));
}

TEST(SdlInput, LeftMouseButtonPressDragRelease) {
    SdlInputTranslator t;
    // Hovering is not input, nor are the other buttons.
    EXPECT_EQ(t.Translate(Mouse(SDL_MOUSEMOTION, 5, 5), WINDOW).kind, Kind::None);
    EXPECT_EQ(t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), WINDOW).kind,
              Kind::None);
    EXPECT_EQ(t.Translate(Mouse(SDL_MOUSEBUTTONUP, 5, 5), WINDOW).kind,
              Kind::None);  // no press before

    InputAction down = t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 100, 700), WINDOW);
    EXPECT_EQ(down.kind, Kind::PointerDown);
    EXPECT_EQ(down.pointerId, SdlInputTranslator::MOUSE_POINTER);
    EXPECT_EQ(down.position, (Vec2{100, 100}));
    // The same kind of event was dropped as hovering above. It counts now because the translator
    // remembers the press.
    InputAction move = t.Translate(Mouse(SDL_MOUSEMOTION, 120, 650), WINDOW);
    EXPECT_EQ(move.kind, Kind::PointerMove);
    EXPECT_EQ(move.position, (Vec2{120, 150}));
    InputAction up = t.Translate(Mouse(SDL_MOUSEBUTTONUP, 130, 600), WINDOW);
    EXPECT_EQ(up.kind, Kind::PointerUp);
    EXPECT_EQ(up.position, (Vec2{130, 200}));
    // The release ended the press, so motion is hovering again.
    EXPECT_EQ(t.Translate(Mouse(SDL_MOUSEMOTION, 140, 600), WINDOW).kind, Kind::None);
}

TEST(SdlInput, FingersTakeTheLowestFreePointerAndNothingArrivesTwice) {
    SdlInputTranslator t;
    // SDL's mouse copy of a touch is dropped: the finger itself is the input.
    EXPECT_EQ(
        t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), WINDOW)
            .kind,
        Kind::None);
    // And its touch copy of a mouse press.
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), WINDOW).kind,
              Kind::None);

    // The id needs more than 32 bits, so it must be kept whole and looked up; it cannot serve as a
    // pointer number or an index.
    const SDL_FingerID bigId = 0x7FFF'0000'1234;  // X11 hands out ids like this
    InputAction first = t.Translate(Finger(SDL_FINGERDOWN, bigId, 0.1f, 0.1f), WINDOW);
    EXPECT_EQ(first.kind, Kind::PointerDown);
    EXPECT_EQ(first.pointerId, 1);
    // 0.1 * 450 = 45 across, and (1 - 0.1) * 800 = 720 up from the bottom.
    EXPECT_EQ(first.position, (Vec2{45, 720}));
    InputAction second = t.Translate(Finger(SDL_FINGERDOWN, 99, 0.9f, 0.9f), WINDOW);
    EXPECT_EQ(second.pointerId, 2);
    InputAction moved = t.Translate(Finger(SDL_FINGERMOTION, bigId, 0.2f, 0.1f), WINDOW);
    EXPECT_EQ(moved.kind, Kind::PointerMove);
    EXPECT_EQ(moved.pointerId, 1);
    // The lift still reports pointer 1, so the number is read before it is freed.
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERUP, bigId, 0.2f, 0.1f), WINDOW).pointerId, 1);
    // The freed pointer goes to the next finger; the second keeps its own.
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 5, 0.3f, 0.3f), WINDOW).pointerId, 1);
    // Lifting the first finger must not renumber the others, or a drag in progress would change
    // pointers halfway.
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERMOTION, 99, 0.8f, 0.8f), WINDOW).pointerId, 2);
    // A finger never seen pressing is ignored when it moves or lifts.
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERMOTION, 1234, 0.5f, 0.5f), WINDOW).kind, Kind::None);
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERUP, 1234, 0.5f, 0.5f), WINDOW).kind, Kind::None);
}

TEST(SdlInput, MoreFingersThanPointersAreIgnoredUntilOneLifts) {
    SdlInputTranslator t;
    // Finger 100 + i takes pointer i + 1, which fills every pointer and leaves finger 103 with
    // pointer 4.
    for (int i = 0; i < SdlInputTranslator::MAX_FINGERS; ++i) {
        EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f), WINDOW).pointerId,
                  i + 1);
    }
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 500, 0.5f, 0.5f), WINDOW).kind, Kind::None);
    // This finger never got a pointer, so its lift must not free one that another finger holds.
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERUP, 500, 0.5f, 0.5f), WINDOW).kind, Kind::None);
    t.Translate(Finger(SDL_FINGERUP, 103, 0.5f, 0.5f), WINDOW);
    // Pointer 4, freed by finger 103, is the only one free, so the new finger gets it.
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 600, 0.5f, 0.5f), WINDOW).pointerId, 4);
}

TEST(SdlInput, KeysFocusAndWindowEvents) {
    SdlInputTranslator t;
    EXPECT_EQ(t.Translate(Key(SDL_SCANCODE_ESCAPE), WINDOW).kind, Kind::Back);
    EXPECT_EQ(t.Translate(Key(SDL_SCANCODE_AC_BACK), WINDOW).kind, Kind::Back);
    EXPECT_EQ(t.Translate(Key(SDL_SCANCODE_ESCAPE, 1), WINDOW).kind, Kind::None);  // held down
    EXPECT_EQ(t.Translate(Key(SDL_SCANCODE_SPACE), WINDOW).kind, Kind::None);

    // The window starts focused; only changes are reported.
    EXPECT_EQ(t.Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED), WINDOW).kind, Kind::None);
    // Window and app events change one shared focus state. It is lost here, so going to the
    // background next reports nothing new, and returning to the foreground gives it back.
    InputAction lost = t.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST), WINDOW);
    EXPECT_EQ(lost.kind, Kind::Focus);
    EXPECT_FALSE(lost.hasFocus);
    EXPECT_EQ(t.Translate(Plain(SDL_APP_WILLENTERBACKGROUND), WINDOW).kind, Kind::None);
    InputAction back = t.Translate(Plain(SDL_APP_DIDENTERFOREGROUND), WINDOW);
    EXPECT_EQ(back.kind, Kind::Focus);
    EXPECT_TRUE(back.hasFocus);

    EXPECT_EQ(t.Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED), WINDOW).kind, Kind::Resize);
    EXPECT_EQ(t.Translate(Window(SDL_WINDOWEVENT_EXPOSED), WINDOW).kind, Kind::Redraw);
    // SDL sends this when the contents of render targets are lost, which drawing again restores.
    EXPECT_EQ(t.Translate(Plain(SDL_RENDER_TARGETS_RESET), WINDOW).kind, Kind::Redraw);
    // Kept apart from Redraw: after a device reset SDL requires the textures themselves to be
    // created again, so drawing alone is not enough.
    EXPECT_EQ(t.Translate(Plain(SDL_RENDER_DEVICE_RESET), WINDOW).kind, Kind::DeviceReset);
    EXPECT_EQ(t.Translate(Plain(SDL_QUIT), WINDOW).kind, Kind::Quit);
    EXPECT_EQ(t.Translate(Plain(SDL_APP_TERMINATING), WINDOW).kind, Kind::Quit);
}

}  // namespace
