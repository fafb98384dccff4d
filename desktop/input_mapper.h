#pragma once
// The window's input as the game reads it. Each frame it takes SDL's events and turns them into the
// named axes, buttons and keys of the engine's input driver:
//
//   mouse motion (pointer captured)  "Mouse X" / "Mouse Y"
//   W A S D, arrow keys              "Horizontal" / "Vertical"
//   left / right mouse button        "Fire1" / "Fire3"
//   left Ctrl (right Shift), Space   "Fire2" (run), "Jump"
//   left Shift                       "Breath" (the classic hunt's scope: hold the breath)
//   Q                                "Q" (the classic hunt: switch weapons)
//   mouse wheel                      "Mouse ScrollWheel" (its notches this frame)
//   Escape, F, P                     "Escape", "F", "P" (P: the hunt's pause button)
//   touch controls                   the same names
//   F11, Alt+Enter                   fullscreen on / off (takeFullscreenToggle)
//
// The player's settings rebind the keys ("Jump" = "J"), scale and flip the look, and decide when the
// touch controls show (by default once a finger touches, until the mouse or a key is used). While the
// game asks for a key (the options screen binding one), the next key pressed goes to it by name
// instead (InputDriver::typeKey), apart from the window's own keys and the arrows. When the
// window loses focus while the hunt is played, it holds "Escape" (the game's own pause) and lets the
// pointer go.
//
// In the hunt the pointer is captured for looking around; it is freed while a panel is on screen, and
// Tab frees or captures it by hand (a free pointer works the touch controls). A free pointer presses
// the engine UI's buttons and the immediate-mode GUI's.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/gamepad.h"
#include "engine/engine.h"
#include "engine/front_end_input.h"

union SDL_Event;

namespace hunt::desktop {

class InputMapper {
 public:
  InputMapper() { configure({}); }
  // Takes the player's settings for keys, looking and the touch controls.
  void configure(const PlayerSettings& settings);
  // Whether F11 or Alt+Enter asked for fullscreen to change since the last call.
  bool takeFullscreenToggle() { return std::exchange(fullscreenToggles_, 0) % 2 == 1; }
  // The size the window was last resized to (by the player or the system) since the last call.
  std::optional<std::pair<int, int>> takeResize() { return std::exchange(resized_, std::nullopt); }
  // Takes every pending SDL event. False when the window was closed.
  bool pollEvents(World& world, double frameTime, Vec2 screenSize);
  bool statsOverlay() const { return statsOverlay_; }
  // F9: keep the session so far as a replay.
  std::function<void()> onSaveReplay;
  // The ring around the button the gamepad has focused, for the painter to draw over the frame.
  std::vector<Draw2D> focusDraws(World& world) const;
  int gamepads() const { return pads_.connected(); }

 private:
  void handle(World& world, const SDL_Event& e, Vec2 screenSize);
  void pointerPress(World& world, long id, Vec2 p, Vec2 screenSize);
  void key(World& world, int sym, bool down);
  static bool bindable(int sym);
  void updateCapture(World& world);
  float keyAxis(int negativeA, int negativeB, int positiveA, int positiveB) const;
  void windowEvent(World& world, const SDL_Event& e);
  void noteTouch(bool touched) { lastInputWasTouch_ = touched; }
  void updateTouchVisibility(World& world) const;
  void padInput(World& world, const PadState& pad);
  void moveFocus(World& world, Vec2 way);

  static constexpr long kPadPointer = -2;  // the pad's presses, beside the mouse (-1) and fingers
  Gamepads pads_;
  Ref<Button> focus_;
  bool padScope_ = false, padPress_ = false;

  std::map<int, bool> keys_;            // SDL key codes held
  FrontEndInput out_;  // what this mapper last set, so a script's axis stays put
  Vec2 mouseTravel_{};
  Vec2 lookCarry_{};  // degrees of look the rounded axes have not turned yet
  bool mouseFire_ = false;
  float wheel_ = 0;
  bool userFreed_ = false;
  bool captured_ = false;
  bool statsOverlay_ = false;
  bool unfocused_ = false;
  bool escapeHeldWhileAway_ = false;  // the pause of a lost focus, let go when focus comes back
  int fullscreenToggles_ = 0;
  std::optional<std::pair<int, int>> resized_;
  bool lastInputWasTouch_ = false;
  // From the settings:
  std::map<int, std::string> keyInputs_;  // SDL key code to the input it presses
  int moveKeys_[4] = {};                  // Horizontal-, Horizontal+, Vertical-, Vertical+
  float lookScale_ = 1;
  bool invertY_ = false;
  bool pauseOnFocusLoss_ = true;
  TouchControlsMode touchMode_ = TouchControlsMode::Auto;
};

}  // namespace hunt::desktop
