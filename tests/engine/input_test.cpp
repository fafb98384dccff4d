/*
 * Drives an Input through its driver and checks what the game would read back in each frame.
 * Changes are queued on the driver, beginFrame() makes them current, and the getters are then
 * compared with expected values, so the order is always queue, begin, read. Buttons and keys are
 * checked as held, down and up states, axes as values that persist, and the pointer as a position
 * with states of its own. Each test builds its own Input, so nothing carries over between them.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace hunt {
namespace {

enum class Act { Press, Release, Tap };

// The three flags are what the getters must return after this frame's beginFrame(), not before it.
struct Frame {
  std::vector<Act> queued;  // fed to the driver before this frame starts
  bool held, down, up;
};

struct Script {
  const char* what;
  std::vector<Frame> frames;
};

TEST(InputTest, ControlStatesFrameByFrame) {
  // A tap presses now and keeps its release for the following frame. In "tap while held only
  // releases" the control is already held, so frame 2 shows no new press, and the kept release
  // makes up true in frame 3.
  const std::vector<Script> scripts = {
      {"press, hold, release",
       {{{Act::Press}, true, true, false},
        {{}, true, false, false},
        {{}, true, false, false},
        {{Act::Release}, false, false, true},
        {{}, false, false, false}}},
      {"tap", {{{Act::Tap}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
      {"press while held",
       {{{Act::Press}, true, true, false}, {{Act::Press}, true, false, false}}},
      {"release while not held", {{{Act::Release}, false, false, false}}},
      {"press and release before one frame",
       {{{Act::Press, Act::Release}, false, true, true}, {{}, false, false, false}}},
      {"release and press before one frame while held",
       {{{Act::Press}, true, true, false},
        {{Act::Release, Act::Press}, true, true, true},
        {{}, true, false, false}}},
      {"tap while held only releases",
       {{{Act::Press}, true, true, false},
        {{Act::Tap}, true, false, false},
        {{}, false, false, true}}},
      {"the tap's release stays ahead of a later press",
       {{{Act::Tap}, true, true, false},
        {{Act::Press}, true, true, true},
        {{}, true, false, false}}},
  };
  for (const Script& script : scripts) {
    // A fresh Input for each script, since a control left held by one would hide the press of the
    // next.
    Input input;
    for (size_t i = 0; i < script.frames.size(); ++i) {
      const Frame& f = script.frames[i];
      // The order within a frame matters: release then press on a held control ends held with both
      // down and up set, while press then release ends not held with the same two set.
      for (Act a : f.queued) {
        if (a == Act::Press) input.driver().press("Fire1");
        if (a == Act::Release) input.driver().release("Fire1");
        if (a == Act::Tap) input.driver().tap("Fire1");
      }
      input.beginFrame();
      SCOPED_TRACE(::testing::Message() << script.what << ", frame " << i + 1);
      EXPECT_EQ(input.getButton("Fire1"), f.held) << "held";
      EXPECT_EQ(input.getButtonDown("Fire1"), f.down) << "pressed this frame";
      EXPECT_EQ(input.getButtonUp("Fire1"), f.up) << "released this frame";
    }
  }
}

TEST(InputTest, ChangesWaitForTheNextFrame) {
  Input input;
  input.driver().press("F");
  input.driver().setAxis("Horizontal", 1);
  EXPECT_FALSE(input.getKey("F"));
  EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
  input.beginFrame();
  EXPECT_TRUE(input.getKeyDown("F"));
  EXPECT_TRUE(input.getButtonDown("F")) << "keys and buttons are one set of controls";
  EXPECT_FALSE(input.getKey("G")) << "another control followed F";
}

TEST(InputTest, AxisKeepsItsValueUntilSetAgain) {
  Input input;
  input.driver().setAxis("Horizontal", 0.5f);
  // No axis change is queued for these three frames, so a value that lasted one frame, like a
  // button's down state, would read 0 here.
  input.beginFrame();
  input.beginFrame();
  input.beginFrame();
  EXPECT_EQ(input.getAxis("Horizontal"), 0.5f);
  input.driver().setAxis("Horizontal", -1);
  input.driver().setAxis("Vertical", 0.25f);
  input.beginFrame();
  EXPECT_EQ(input.getAxis("Horizontal"), -1.0f);
  EXPECT_EQ(input.getAxis("Vertical"), 0.25f);
}

TEST(InputTest, UnknownNamesReadAsIdle) {
  Input input;
  // Releasing a control that was never pressed must not leave an up state behind, which the
  // getButtonUp check below would see.
  input.driver().release("Nothing");
  input.driver().press("Fire1");
  input.beginFrame();
  EXPECT_EQ(input.getAxis("Nothing"), 0.0f);
  EXPECT_FALSE(input.getButton("Nothing"));
  EXPECT_FALSE(input.getButtonDown("Nothing"));
  EXPECT_FALSE(input.getButtonUp("Nothing"));
  EXPECT_FALSE(input.getKeyUp(""));
}

TEST(InputTest, PointerDownAndUpLastOneFrame) {
  Input input;
  input.driver().setPointer({10, 20});
  input.driver().setPointerDown(true);
  input.beginFrame();
  EXPECT_EQ(input.pointer(), (Vec2{10, 20}));
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_TRUE(input.pointerDown());

  // Setting the state it already has is no change: the pointer stays held, but down, true for one
  // frame only, must not come back.
  input.driver().setPointerDown(true);
  input.beginFrame();
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.pointerDown()) << "pressing a held pointer pressed it again";
  EXPECT_EQ(input.pointer(), (Vec2{10, 20})) << "the pointer moved by itself";

  input.driver().setPointerDown(false);
  input.beginFrame();
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_TRUE(input.pointerUp());
  input.beginFrame();
  EXPECT_FALSE(input.pointerUp());
  EXPECT_FALSE(input.pointerDown());
}

}  // namespace
}  // namespace hunt
