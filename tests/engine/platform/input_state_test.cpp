// The held pointers game code polls each frame: the first touch and its pressure, whether the
// primary pointer is down, and what a lost focus does to them.
#include "engine/platform/input_state.h"

#include <gtest/gtest.h>

#include "engine/core/key.h"

namespace {

using namespace Engine;

// Builds a touch event; a test that does not look at the position leaves the stage at its default.
PlatformEvent Touch(PlatformEventKind kind, int id, bool primary, float pressure, Vector2 stage = {}) {
  PlatformEvent event{kind};
  event.pointer.pointerId = id;
  event.pointer.primary = primary;
  event.pointer.touch = true;
  // The left mouse button carries the same value, so the touch flag is what tells the two apart.
  event.pointer.button = PointerButton::Left;
  event.pointer.pressure = pressure;
  event.pointer.stage = stage;
  return event;
}

// Pointer id, primary flag and pressure keep their defaults here, so a held primary mouse has to
// be recognised from its button.
PlatformEvent Mouse(PlatformEventKind kind, PointerButton button, Vector2 stage = {}) {
  PlatformEvent event{kind};
  event.pointer.button = button;
  event.pointer.stage = stage;
  return event;
}

TEST(InputState, TouchesInTheOrderTheyWentDownWithTheirPressure) {
  InputState state;
  state.Apply(Touch(PlatformEventKind::PointerDown, 1, true, 0.2f, {10, 20}));
  state.Apply(Touch(PlatformEventKind::PointerDown, 2, false, 0.4f));
  // The move updates the held entry in place: pressure goes from 0.2 to 0.8 and the position from
  // (10, 20) to (30, 40), while the count stays 2 and touch 1 keeps index 0.
  state.Apply(Touch(PlatformEventKind::PointerMove, 1, true, 0.8f, {30, 40}));
  ASSERT_EQ(state.TouchCount(), 2);
  EXPECT_EQ(state.Touches()[0].pointerId, 1);
  EXPECT_FLOAT_EQ(state.Touches()[0].pressure, 0.8f);
  EXPECT_EQ(state.Touches()[0].stage, (Vector2{30, 40}));
  EXPECT_TRUE(state.PrimaryHeld());
  EXPECT_EQ(state.PrimaryPosition(), (Vector2{30, 40}));

  // Touch 2 went down with primary false and is not promoted when it becomes the first entry.
  state.Apply(Touch(PlatformEventKind::PointerUp, 1, true, 0.0f));
  ASSERT_EQ(state.TouchCount(), 1);
  EXPECT_EQ(state.Touches()[0].pointerId, 2);  // now the first touch
  EXPECT_FALSE(state.PrimaryHeld());           // the primary one is gone
}

// Only a pointer going down adds a touch; a move with an id that is not held must not create one.
TEST(InputState, MoveOfAnUnknownTouchHoldsNothing) {
  InputState state;
  state.Apply(Touch(PlatformEventKind::PointerMove, 3, false, 0.5f));
  EXPECT_EQ(state.TouchCount(), 0);
}

TEST(InputState, LeftMouseButtonIsThePrimaryPointerOthersAreNot) {
  InputState state;
  state.Apply(Mouse(PlatformEventKind::PointerDown, PointerButton::Right));
  EXPECT_FALSE(state.PrimaryHeld());
  state.Apply(Mouse(PlatformEventKind::PointerDown, PointerButton::Left, {5, 6}));
  EXPECT_TRUE(state.PrimaryHeld());
  EXPECT_TRUE(state.MouseHeld());
  EXPECT_EQ(state.TouchCount(), 0);  // the mouse is no touch: it reports no pressure
  // A move names no button, so the held state must survive it and the position must still follow.
  state.Apply(Mouse(PlatformEventKind::PointerMove, PointerButton::None, {7, 8}));
  EXPECT_TRUE(state.PrimaryHeld());
  EXPECT_EQ(state.PrimaryPosition(), (Vector2{7, 8}));
  state.Apply(Mouse(PlatformEventKind::PointerUp, PointerButton::Left));
  EXPECT_FALSE(state.PrimaryHeld());
}

TEST(InputState, FocusLossReleasesEverything) {
  InputState state;
  // Mouse and touch are both held, since either one left behind would keep the primary pointer
  // down.
  state.Apply(Mouse(PlatformEventKind::PointerDown, PointerButton::Left));
  state.Apply(Touch(PlatformEventKind::PointerDown, 1, true, 0.5f));
  state.Apply(PlatformEvent{PlatformEventKind::FocusLost});
  EXPECT_FALSE(state.PrimaryHeld());
  EXPECT_EQ(state.TouchCount(), 0);
}

TEST(KeyNames, RoundTripAndIgnoreCase) {
  // Values 1 up to Backquote are checked, so a key placed after Backquote would go untested.
  for (int i = 1; i <= static_cast<int>(Key::Backquote); ++i) {
    const Key key = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyFromName("enter"), Key::Enter);
  EXPECT_EQ(KeyFromName("f11"), Key::F11);
  // KeyName gives this text for a value without a name, yet it does not parse back into a key.
  EXPECT_EQ(KeyFromName("Unknown"), std::nullopt);
  EXPECT_EQ(KeyFromName(""), std::nullopt);
  EXPECT_EQ(KeyName(static_cast<Key>(250)), "Unknown");
}

}  // namespace
