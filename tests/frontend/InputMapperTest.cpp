/*
 * Hands hand-made SDL events to an InputMapper and compares the engine events it appends, so no
 * window is needed. The mapper carries state from one event to the next: the screen size, what is
 * held down, and the pointer's position while locked. The order of the Map calls within a test
 * therefore matters, and a release means something only after its press.
 */
#include <gtest/gtest.h>

#include "frontend/InputMapper.h"

namespace vessar::frontend {
namespace {

using platform::InputEvent;
using platform::Key;
using platform::Vec2;

SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The relative motion matters once the pointer is locked; `which` tells a real mouse from one that
// SDL makes up from touches.
SDL_Event Motion(int x, int y, int dx = 0, int dy = 0, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  e.motion.which = which;
  return e;
}

SDL_Event ButtonEvent(Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event WindowEvent(Uint8 what, int w = 0, int h = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}

class InputMapperTest : public ::testing::Test {
 protected:
  // The output is new for each call but the mapper is not, so a result holds the events of this
  // one SDL event while earlier ones still have their effect.
  std::vector<InputEvent> Map(const SDL_Event& e) {
    std::vector<InputEvent> out;
    mapper.Map(e, out);
    return out;
  }
  InputMapper mapper;
};

TEST_F(InputMapperTest, PointerCountsUpFromTheBottomInDrawablePixels) {
  mapper.SetSize(640, 360, 1280, 720);  // a dense screen: two pixels per window unit
  // SDL counts y down from the top: x is 10 × 2 = 20, and y is 720 - 0 × 2 = 720.
  EXPECT_EQ(Map(Motion(10, 0)), std::vector{InputEvent::Mouse({20.0f, 720.0f})});
  EXPECT_EQ(Map(Motion(320, 360)), std::vector{InputEvent::Mouse({640.0f, 0.0f})});
  // A press lands where the button is, and the engine counts buttons from 0.
  const std::vector<InputEvent> press = Map(ButtonEvent(SDL_BUTTON_RIGHT, true, 100, 60));
  // The position comes before the button, so the press is handled at the right place. SDL numbers
  // the right button 3 and the engine 1, so the mapping is not a plain subtraction.
  EXPECT_EQ(press, (std::vector{InputEvent::Mouse({200.0f, 600.0f}), InputEvent::Button(1, true)}));
  // Touches are reported as fingers, not again as a mouse.
  EXPECT_TRUE(Map(Motion(1, 1, 0, 0, SDL_TOUCH_MOUSEID)).empty());
}

TEST_F(InputMapperTest, KeysByPlaceRepeatsDroppedWheelSigned) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  // SDL places the scancode for 0 after the one for 9, so 0 and 1 are both checked. Caps Lock
  // stands for keys the engine has no use for, which give None.
  for (const Case c : {Case{SDL_SCANCODE_W, Key::W}, Case{SDL_SCANCODE_0, Key::Alpha0}, Case{SDL_SCANCODE_1, Key::Alpha1},
                       Case{SDL_SCANCODE_F12, Key::F12}, Case{SDL_SCANCODE_LEFT, Key::LeftArrow},
                       Case{SDL_SCANCODE_ESCAPE, Key::Escape}, Case{SDL_SCANCODE_CAPSLOCK, Key::None}}) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(InputMapper::KeyOf(c.code), c.key);
  }
  EXPECT_EQ(Map(KeyEvent(SDL_SCANCODE_SPACE, true)), std::vector{InputEvent::KeyChange(Key::Space, true)});
  EXPECT_TRUE(Map(KeyEvent(SDL_SCANCODE_SPACE, true, true)).empty());  // held down: the system repeats
  EXPECT_EQ(Map(KeyEvent(SDL_SCANCODE_SPACE, false)), std::vector{InputEvent::KeyChange(Key::Space, false)});

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2.0f;
  EXPECT_EQ(Map(wheel), std::vector{InputEvent::Scroll(2.0f)});
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports the other sign
  EXPECT_EQ(Map(wheel), std::vector{InputEvent::Scroll(-2.0f)});
}

TEST_F(InputMapperTest, LosingFocusLetsGoOfEverythingHeld) {
  Map(KeyEvent(SDL_SCANCODE_A, true));
  Map(ButtonEvent(SDL_BUTTON_LEFT, true, 5, 5));
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 987654321;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  // The mapper starts at 1280 by 720, as no size was set: 0.5 × 1280 = 640 and 720 - 0.25 × 720 =
  // 540. The long SDL finger id becomes the small index 0.
  EXPECT_EQ(Map(finger), std::vector{InputEvent::Finger(0, platform::TouchEvent::Down, {640.0f, 540.0f})});

  const std::vector<InputEvent> released = Map(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Keys come first, then buttons, then fingers. The finger is cancelled rather than lifted, at
  // its last known position.
  EXPECT_EQ(released, (std::vector{InputEvent::KeyChange(Key::A, false), InputEvent::Button(0, false),
                                   InputEvent::Finger(0, platform::TouchEvent::Cancel, {640.0f, 540.0f})}));
  // Their real releases, arriving later, are not reported twice.
  EXPECT_TRUE(Map(KeyEvent(SDL_SCANCODE_A, false)).empty());
  finger.type = SDL_FINGERUP;
  EXPECT_TRUE(Map(finger).empty());
}

TEST_F(InputMapperTest, ResizeSetsTheScreenAndALockedPointerMovesByMotion) {
  EXPECT_EQ(Map(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 500)), std::vector{InputEvent::ScreenSize(800, 500)});
  EXPECT_EQ(Map(Motion(400, 250)), std::vector{InputEvent::Mouse({400.0f, 250.0f})});
  mapper.SetPointerLocked(true);
  // While locked, the motion is added to the last position and the absolute one is ignored: 400 +
  // 30 = 430, and 250 - 10 = 240 because y is turned over.
  EXPECT_EQ(Map(Motion(400, 250, 30, 10)), std::vector{InputEvent::Mouse({430.0f, 240.0f})});
  EXPECT_EQ(Map(Motion(400, 250, 30, 10)), std::vector{InputEvent::Mouse({460.0f, 230.0f})});  // past any edge
}

}  // namespace
}  // namespace vessar::frontend
