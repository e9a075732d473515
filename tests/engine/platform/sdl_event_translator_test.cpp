// SDL's events as the game receives them: pointers in stage units through the letterbox,
// touches numbered with pressure and a count, mouse copies of touches dropped, keys mapped,
// and the fullscreen shortcuts taken for the window rather than passed on.
#include "engine/platform/sdl_event_translator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;

// Position is in window coordinates. The last argument names the source device, which is how a
// real mouse is told from the mouse events SDL makes out of touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.which = which;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// SDL gives finger positions as fractions of the window, not pixels: y 0.125 in a window 768 high
// is 96.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, float pressure) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  event.tfinger.pressure = pressure;
  return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = code;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  return event;
}

// The meaning of the two numbers depends on the kind: width and height for a size change, a
// position for a move.
SDL_Event WindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

// Each test gets a fresh translator, so held touches, the mouse position and swallowed keys never
// carry over from one test to another. The window size has to be set before events are sent,
// because pointer positions are mapped through it.
class Translator : public testing::Test {
 protected:
  void SetUp() override { translator.SetWindowSize(1024, 768); }  // stage at y 96..672, scale 0.8

  // The output starts empty on every call, so its size counts the events from this one SDL event.
  // The action is overwritten each time, so check it before the next Send.
  std::vector<PlatformEvent> Send(const SDL_Event& event) {
    std::vector<PlatformEvent> out;
    lastAction = translator.Translate(event, out);
    return out;
  }

  SdlEventTranslator translator;
  SdlEventTranslator::Action lastAction = SdlEventTranslator::Action::None;
};

struct MouseCase {
  const char* name;
  int x;
  int y;
  Vector2 stage;
  bool onStage;
};

class TranslatorMouse : public Translator, public testing::WithParamInterface<MouseCase> {};

// Subtract the bar, then divide by the scale: (512, 384) gives 512 / 0.8 = 640 and (384 - 96) /
// 0.8 = 360. A click on a bar is still delivered, with coordinates outside the stage and onStage
// false: y 20 gives (20 - 96) / 0.8 = -95.
TEST_P(TranslatorMouse, ClickLandsOnTheStageThroughTheLetterbox) {
  const auto events = Send(MouseButton(SDL_MOUSEBUTTONDOWN, GetParam().x, GetParam().y));
  ASSERT_EQ(events.size(), 1u);
  const PointerEvent& pointer = events[0].pointer;
  EXPECT_EQ(events[0].kind, PlatformEventKind::PointerDown);
  EXPECT_EQ(pointer.pointerId, kMousePointerId);
  EXPECT_TRUE(pointer.primary);
  EXPECT_FALSE(pointer.touch);
  EXPECT_EQ(pointer.button, PointerButton::Left);
  EXPECT_FLOAT_EQ(pointer.pressure, 0.0f);
  EXPECT_NEAR(pointer.stage.x, GetParam().stage.x, 1e-3);
  EXPECT_NEAR(pointer.stage.y, GetParam().stage.y, 1e-3);
  EXPECT_EQ(pointer.onStage, GetParam().onStage);
  EXPECT_FLOAT_EQ(pointer.window.x, static_cast<float>(GetParam().x));
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslatorMouse,
                         testing::Values(MouseCase{"Centre", 512, 384, {640, 360}, true},
                                         MouseCase{"TopLeftOfTheStage", 0, 96, {0, 0}, true},
                                         MouseCase{"OnTheTopBar", 100, 20, {125, -95}, false},
                                         MouseCase{"OnTheBottomBar", 100, 700, {125, 755}, false}),
                         [](const auto& info) { return info.param.name; });

// The size change is both reported and applied inside the translator, with no further
// SetWindowSize call.
TEST_F(Translator, ResizeMovesTheStageUnderTheMouse) {
  const auto resized = Send(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 2520, 1080));
  ASSERT_EQ(resized.size(), 1u);
  EXPECT_EQ(resized[0].kind, PlatformEventKind::Resize);
  EXPECT_EQ(resized[0].resize.width, 2520);
  EXPECT_EQ(resized[0].resize.height, 1080);
  // At 2520x1080 the scale is 1.5 and the side bars are 300 wide, so x 1260 gives (1260 - 300) /
  // 1.5 = 640 and y 540 gives 360. The old scale of 0.8 would miss both.
  const auto events = Send(MouseButton(SDL_MOUSEBUTTONUP, 300 + 1920 / 2, 540, SDL_BUTTON_RIGHT));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, PlatformEventKind::PointerUp);
  EXPECT_EQ(events[0].pointer.button, PointerButton::Right);
  EXPECT_NEAR(events[0].pointer.stage.x, 640, 1e-3);
  EXPECT_NEAR(events[0].pointer.stage.y, 360, 1e-3);
}

// SDL can send a touch both as a finger event and as a mouse event marked SDL_TOUCH_MOUSEID.
// Passing both on would make one tap count as two pointers.
TEST_F(Translator, MouseCopiesOfTouchesAreDropped) {
  EXPECT_TRUE(Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
  SDL_Event motion = MouseMotion(10, 10);
  motion.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(Send(motion).empty());
}

TEST_F(Translator, WheelReportsNotchesWhereTheMouseIs) {
  // The wheel event below is given no position, so the translator must remember where the last
  // motion left the mouse.
  Send(MouseMotion(512, 384));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Only the precise value is set, so the delta has to be read from it.
  wheel.wheel.preciseY = 1.0f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  const auto events = Send(wheel);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, PlatformEventKind::Wheel);
  EXPECT_FLOAT_EQ(events[0].wheel.delta.y, -1.0f);  // natural scrolling undone
  EXPECT_NEAR(events[0].wheel.stage.x, 640, 1e-3);
}

// SDL's finger ids (77, 12, 99) are arbitrary, so the translator hands out small numbers from 1
// and keeps the same number for a finger until it lifts.
TEST_F(Translator, TouchesAreNumberedWithPressureAndCount) {
  auto first = Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f, 0.3f));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].kind, PlatformEventKind::PointerDown);
  EXPECT_EQ(first[0].pointer.pointerId, 1);
  EXPECT_TRUE(first[0].pointer.primary);
  EXPECT_TRUE(first[0].pointer.touch);
  EXPECT_FLOAT_EQ(first[0].pointer.pressure, 0.3f);
  EXPECT_FLOAT_EQ(first[0].pointer.maxPressure, 1.0f);
  EXPECT_EQ(first[0].pointer.touchesDown, 1);
  EXPECT_NEAR(first[0].pointer.stage.x, 640, 1e-3);
  EXPECT_NEAR(first[0].pointer.stage.y, 360, 1e-3);

  // The count includes the finger that has just gone down. Primary belongs to a finger that lands
  // when no other is held, so this one is not.
  auto second = Send(Finger(SDL_FINGERDOWN, 12, 0.0f, 0.125f, 1.0f));
  EXPECT_EQ(second[0].pointer.pointerId, 2);
  EXPECT_FALSE(second[0].pointer.primary);
  EXPECT_EQ(second[0].pointer.touchesDown, 2);
  EXPECT_NEAR(second[0].pointer.stage.y, 0, 1e-3);  // 0.125 of 768 is the top of the stage

  auto pressed = Send(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f, 0.9f));
  EXPECT_EQ(pressed[0].kind, PlatformEventKind::PointerMove);
  EXPECT_FLOAT_EQ(pressed[0].pointer.pressure, 0.9f);
  EXPECT_TRUE(pressed[0].pointer.primary);

  // The release still carries the finger's primary flag, while the count already leaves it out:
  // two were down, one remains.
  auto lifted = Send(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f, 0.0f));
  EXPECT_EQ(lifted[0].kind, PlatformEventKind::PointerUp);
  EXPECT_TRUE(lifted[0].pointer.primary);
  EXPECT_EQ(lifted[0].pointer.touchesDown, 1);

  // The freed number goes to the next finger; with another finger still down it is not primary.
  auto third = Send(Finger(SDL_FINGERDOWN, 99, 0.2f, 0.5f, 0.5f));
  EXPECT_EQ(third[0].pointer.pointerId, 1);
  EXPECT_FALSE(third[0].pointer.primary);
}

// Moves and releases are passed on only for fingers known from a down event, so the game gets no
// release without a press.
TEST_F(Translator, TouchWhoseDownWasMissedIsIgnored) {
  EXPECT_TRUE(Send(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f, 0.5f)).empty());
  EXPECT_TRUE(Send(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f, 0.5f)).empty());
}

TEST_F(Translator, FocusLossForgetsHeldTouches) {
  Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, 0.5f));
  // One FocusLost stands for all held touches; no separate PointerUp is sent, so whoever receives
  // it must release them itself.
  const auto lost = Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].kind, PlatformEventKind::FocusLost);
  EXPECT_TRUE(Send(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f, 0.0f)).empty());
  // Primary here proves the table was emptied: had finger 1 still been counted, finger 2 would not
  // be the first one down.
  EXPECT_TRUE(Send(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f, 0.5f))[0].pointer.primary);
}

struct KeyCase {
  const char* name;
  SDL_Keycode code;
  Uint16 mod;
  Key key;
  // In the order control, shift, alt, as the cases show; left and right variants of a modifier set
  // the same flag.
  KeyModifiers modifiers;
};

class TranslatorKeys : public Translator, public testing::WithParamInterface<KeyCase> {};

// A key without an engine counterpart still produces an event, with Key::Unknown, rather than
// being dropped.
TEST_P(TranslatorKeys, MapToEngineKeys) {
  const auto events = Send(KeyEvent(SDL_KEYDOWN, GetParam().code, GetParam().mod));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, PlatformEventKind::KeyDown);
  EXPECT_EQ(events[0].key.key, GetParam().key);
  EXPECT_EQ(events[0].key.modifiers, GetParam().modifiers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslatorKeys,
    testing::Values(KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, Key::Enter, {}},
                    KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NONE, Key::Enter, {}},
                    KeyCase{"Space", SDLK_SPACE, KMOD_NONE, Key::Space, {}},
                    KeyCase{"Escape", SDLK_ESCAPE, KMOD_NONE, Key::Escape, {}},
                    KeyCase{"LeftCtrl", SDLK_LCTRL, KMOD_LCTRL, Key::LeftCtrl, {true, false, false}},
                    KeyCase{"ShiftedLetter", SDLK_q, KMOD_RSHIFT, Key::Q, {false, true, false}},
                    KeyCase{"Digit", SDLK_7, KMOD_NONE, Key::Digit7, {}},
                    KeyCase{"F5", SDLK_F5, KMOD_NONE, Key::F5, {}},
                    KeyCase{"AltOnALetter", SDLK_s, KMOD_LALT, Key::S, {false, false, true}},
                    KeyCase{"Unmapped", SDLK_CAPSLOCK, KMOD_NONE, Key::Unknown, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShortcutCase {
  const char* name;
  SDL_Keycode code;
  Uint16 mod;
};

class TranslatorShortcuts : public Translator, public testing::WithParamInterface<ShortcutCase> {};

// The translator has to remember which key it swallowed: for Alt+Enter the release arrives without
// Alt and looks like that of a plain Enter. That memory is used up by one release, so the second
// KEYUP comes through.
TEST_P(TranslatorShortcuts, ToggleFullscreenAndSwallowTheKey) {
  EXPECT_TRUE(Send(KeyEvent(SDL_KEYDOWN, GetParam().code, GetParam().mod)).empty());
  EXPECT_EQ(lastAction, SdlEventTranslator::Action::ToggleFullscreen);
  // Held down: no second toggle.
  EXPECT_TRUE(Send(KeyEvent(SDL_KEYDOWN, GetParam().code, GetParam().mod, 1)).empty());
  EXPECT_EQ(lastAction, SdlEventTranslator::Action::None);
  // Its release is swallowed as well (Alt may be up by then), so the game never sees an Enter.
  EXPECT_TRUE(Send(KeyEvent(SDL_KEYUP, GetParam().code, KMOD_NONE)).empty());
  // Nothing is left swallowed: a later release is passed on.
  EXPECT_EQ(Send(KeyEvent(SDL_KEYUP, GetParam().code, KMOD_NONE)).size(), 1u);
}

// Either Alt key works with either Enter key, while F11 needs no modifier. Enter without Alt is an
// ordinary key for the game.
INSTANTIATE_TEST_SUITE_P(Cases, TranslatorShortcuts,
                         testing::Values(ShortcutCase{"F11", SDLK_F11, KMOD_NONE},
                                         ShortcutCase{"AltEnter", SDLK_RETURN, KMOD_LALT},
                                         ShortcutCase{"AltKeypadEnter", SDLK_KP_ENTER, KMOD_RALT}),
                         [](const auto& info) { return std::string(info.param.name); });

// Moving the window yields no event, since it changes neither the stage's size nor its place
// within the window.
TEST_F(Translator, WindowAndQuitEvents) {
  EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_EXPOSED))[0].kind, PlatformEventKind::Exposed);
  EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED))[0].kind, PlatformEventKind::FocusGained);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(Send(quit)[0].kind, PlatformEventKind::Quit);
  EXPECT_TRUE(Send(WindowEvent(SDL_WINDOWEVENT_MOVED, 5, 5)).empty());
}

}  // namespace
