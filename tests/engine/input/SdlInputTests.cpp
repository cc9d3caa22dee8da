// SDL2 translation: window coordinates to bottom-left pixels, touch-generated mouse copies
// dropped, fingers as pointers, keys, text, window state and quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

// Feeds hand-built SDL events to Translate and checks what lands in the queue. No SDL window is
// opened, so sizes come from SetWindowSize or from the event itself.
class SdlInputTest : public ::testing::Test {
protected:
    // 1080 / 540 gives two pixels per window unit, so a missing scale step shows up as halved
    // coordinates.
    SdlInputTest() { sdl.SetWindowSize(540, 960, 1080, 1920); }  // a 2x HiDPI window
    // Screen is static state that outlives the fixture; without the reset, the next test would
    // start with this one's size.
    ~SdlInputTest() override { Screen::Reset(); }

    // Collects the queued events in order. Drained events do not come back, so a test that drains
    // twice counts its second batch from zero.
    std::vector<InputEvent> Drain() {
        std::vector<InputEvent> out;
        queue.Drain(~0ull, [&](const InputEvent& e) { out.push_back(e); });
        return out;
    }
    // SDL_Event is a union, so the helper fills only the member that matches the type. For motion
    // events the button argument is ignored.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                           Uint32 which = 0) {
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
    // SDL gives finger positions as fractions of the window, 0 to 1 with y growing downwards, not
    // in window units like the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
    // data1 and data2 carry the new width and height for a size change; the focus, minimize and
    // restore events leave them at 0.
    static SDL_Event Window(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = 12345;  // no such window: sizes come from the event
        e.window.data1 = data1;
        e.window.data2 = data2;
        return e;
    }

    // Must stay declared before sdl: members are built in declaration order and sdl is constructed
    // from this queue.
    InputQueue queue;
    SdlInput sdl{queue};
};

// With the 2x scale a click at (x, y) lands on pixel (2x, 1919 - 2y): (270, 480) becomes (540,
// 1919 - 960) = (540, 959).
TEST_F(SdlInputTest, MouseBecomesPointerZeroInBottomLeftPixels) {
    EXPECT_TRUE(sdl.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0)));
    EXPECT_TRUE(sdl.Translate(Mouse(SDL_MOUSEMOTION, 270, 480)));
    EXPECT_TRUE(sdl.Translate(Mouse(SDL_MOUSEBUTTONUP, 539, 959)));
    // Translate still returns true here: the result says the event was recognised, not that
    // something was queued.
    EXPECT_TRUE(sdl.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)));  // ignored
    const auto events = Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[0].position, Vec2(0, 1919)) << "top-left of the window is the top row";
    EXPECT_EQ(events[1].type, InputEventType::PointerMove);
    EXPECT_EQ(events[1].position, Vec2(540, 959));
    EXPECT_EQ(events[2].type, InputEventType::PointerUp);
    EXPECT_EQ(events[2].position, Vec2(1078, 1));
    for (const auto& e : events) EXPECT_EQ(e.pointerId, 0);
}

// SDL's finger ids are arbitrary numbers, while the engine hands out small pointer ids from 0.
// Fingers 77 and 91 become pointers 0 and 1 because they overlap in time.
TEST_F(SdlInputTest, FingersArePointersAndTheirMouseCopiesAreDropped) {
    sdl.Translate(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    sdl.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    sdl.Translate(Mouse(SDL_MOUSEMOTION, 270, 250, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    sdl.Translate(Finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f));
    sdl.Translate(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    sdl.Translate(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    sdl.Translate(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f));  // never went down
    sdl.Translate(Finger(SDL_FINGERDOWN, 12, 0.0f, 1.0f));   // takes the freed pointer 0
    const auto events = Drain();
    // Eight events went in; the two mouse copies and the move of the unknown finger 5 leave no
    // trace.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].pointerId, 0);
    // Fractions span the first to the last pixel, so x is 0.5 * 1079 = 539.5. The y axis is
    // flipped: (1 - 0.25) * 1919 = 1439.25. These are fractional, hence the tolerance.
    EXPECT_NEAR(events[0].position.x, 0.5f * 1079, 1e-3);
    EXPECT_NEAR(events[0].position.y, 0.75f * 1919, 1e-3);
    EXPECT_EQ(events[1].pointerId, 1);
    EXPECT_EQ(events[2].type, InputEventType::PointerMove);
    EXPECT_EQ(events[2].pointerId, 0);
    EXPECT_EQ(events[3].type, InputEventType::PointerUp);
    EXPECT_EQ(events[4].type, InputEventType::PointerDown);
    EXPECT_EQ(events[4].pointerId, 0);
    // A finger y of 1 is the bottom edge, which is row 0 after the flip.
    EXPECT_EQ(events[4].position, Vec2(0, 0));
}

TEST_F(SdlInputTest, KeysTextWindowStateAndQuit) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // Pairs of SDL keys that share one engine key are listed on purpose: the back button acts as
    // Escape, and keypad Enter as Return.
    const Case keys[] = {{SDLK_ESCAPE, Key::Escape},
                         {SDLK_AC_BACK, Key::Escape},
                         {SDLK_RETURN, Key::Return},
                         {SDLK_KP_ENTER, Key::Return},
                         {SDLK_BACKSPACE, Key::Backspace},
                         {SDLK_a, Key::A},
                         {SDLK_z, Key::Z},
                         {SDLK_0, Key::Alpha0},
                         {SDLK_9, Key::Alpha9},
                         {SDLK_F12, Key::F12},
                         {SDLK_LEFT, Key::Left}};
    for (const auto& c : keys) sdl.Translate(KeyEvent(SDL_KEYDOWN, c.sdl));
    sdl.Translate(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1));
    sdl.Translate(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_TRUE(sdl.Translate(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK)))
        << "unknown keys are swallowed";
    auto events = Drain();
    // Eleven presses, one repeat and one release make 13; Caps Lock adds nothing.
    ASSERT_EQ(events.size(), std::size(keys) + 2);
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(events[i].type, InputEventType::KeyDown);
        EXPECT_EQ(events[i].key, keys[i].key) << i;
        // For key events the flag marks an auto-repeat, so a first press must leave it false.
        EXPECT_FALSE(events[i].flag);
    }
    EXPECT_TRUE(events[std::size(keys)].flag) << "repeat";
    EXPECT_EQ(events.back().type, InputEventType::KeyUp);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL delivers text input as UTF-8 in a fixed array. This one character takes three bytes plus
    // the terminator, and the size passed to snprintf keeps the write inside the array.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "王");
    sdl.Translate(text);
    sdl.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    sdl.Translate(Window(SDL_WINDOWEVENT_MINIMIZED));
    sdl.Translate(Window(SDL_WINDOWEVENT_RESTORED));
    sdl.Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    sdl.Translate(quit);
    events = Drain();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].Text(), "王");
    // For Focus the flag means focus is held; for Pause it means paused. Losing focus therefore
    // clears it, while minimizing sets it.
    EXPECT_EQ(events[1].type, InputEventType::Focus);
    EXPECT_FALSE(events[1].flag);
    EXPECT_EQ(events[2].type, InputEventType::Pause);
    EXPECT_TRUE(events[2].flag);
    EXPECT_EQ(events[3].type, InputEventType::Pause);
    EXPECT_FALSE(events[3].flag);
    // The event from FOCUS_GAINED, with the flag opposite to that of the earlier loss.
    EXPECT_TRUE(events[4].flag);
    EXPECT_EQ(events[5].type, InputEventType::Quit);

    SDL_Event other{};
    other.type = SDL_JOYAXISMOTION;
    // False marks an event type the translator does not handle at all, unlike an unknown key,
    // which is consumed with true.
    EXPECT_FALSE(sdl.Translate(other));
}

TEST_F(SdlInputTest, AResizeUpdatesTheScreenAndTheScale) {
    sdl.Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 800));
    EXPECT_EQ(Screen::Width(), 800);  // the 2x scale carries over
    EXPECT_EQ(Screen::Height(), 1600);
    sdl.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 200, 0));
    // Uses the new height: x is 200 * 2 = 400, and the top row is now 1600 - 1 = 1599.
    EXPECT_EQ(Drain()[0].position, Vec2(400, 1599));
}

}  // namespace
