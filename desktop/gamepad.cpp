/*
 * Merges the open game controllers into one state per frame. Events open and close pads and latch
 * presses of start and the direction pad, while the per-frame read polls sticks, triggers and the
 * A button and sums or combines them over the pads. The read also hands out the latched presses
 * and clears them, so a press shows up in one read, and events should be handled before it.
 */
#include "desktop/gamepad.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hunt::desktop {

namespace {

constexpr float kDeadZone = 0.2f;

float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
  float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
  if (std::fabs(v) < kDeadZone) return 0;
  // From the dead zone's edge, so a stick eased past it starts slow.
  return std::copysign((std::fabs(v) - kDeadZone) / (1 - kDeadZone), v);
}

// Needed because two pads pushed the same way add up to as much as 2.
Vec2 clampAxes(Vec2 v) { return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)}; }

// The main direction of a stick pushed far enough, as a focus step; nothing near the middle.
Vec2 direction(Vec2 stick) {
  if (std::fabs(stick.x) < 0.6f && std::fabs(stick.y) < 0.6f) return {};
  if (std::fabs(stick.x) > std::fabs(stick.y)) return {stick.x > 0 ? 1.0f : -1.0f, 0};
  return {0, stick.y > 0 ? 1.0f : -1.0f};
}

}  // namespace

Gamepads::Gamepads() {
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

Gamepads::~Gamepads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (pads_.count(id)) {
    // SDL counts opens of the same pad, so this close only takes back the extra one and the stored
    // handle stays valid.
    SDL_GameControllerClose(pad);  // met already when the game started
    return;
  }
  pads_[id] = pad;
}

bool Gamepads::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // For a removal `which` is the instance id, the key of the map; for an added device it is a
      // device index.
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) startPressed_ = true;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_UP) step_ = Vec2{0, -1};
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) step_ = Vec2{0, 1};
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) step_ = Vec2{-1, 0};
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) step_ = Vec2{1, 0};
      return true;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: return true;
    default: return false;
  }
}

PadState Gamepads::read() {
  PadState s;
  Vec2 stick;
  for (auto& [id, pad] : pads_) {
    Vec2 left{axis(pad, SDL_CONTROLLER_AXIS_LEFTX), axis(pad, SDL_CONTROLLER_AXIS_LEFTY)};
    stick = stick + left;
    // SDL's stick y grows downwards, so it is flipped for movement; `stick` keeps it, matching the
    // direction pad's steps, where up is -1.
    s.move = s.move + Vec2{left.x, -left.y};
    s.look = s.look + Vec2{axis(pad, SDL_CONTROLLER_AXIS_RIGHTX), axis(pad, SDL_CONTROLLER_AXIS_RIGHTY)};
    // The threshold applies after the dead zone is taken out, so the trigger fires at 0.2 + 0.3 *
    // 0.8 = 0.44 of its travel.
    s.fire = s.fire || axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.3f;
    s.scope = s.scope || axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.3f;
    s.aDown = s.aDown || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A);
  }
  s.move = clampAxes(s.move);
  s.look = clampAxes(s.look);
  // A stick step counts once per push: back near the middle before the next.
  Vec2 dir = direction(stick);
  // Swinging straight from one direction to another also counts as a new step.
  if ((dir.x != 0 || dir.y != 0) && (dir.x != lastStickDirection_.x || dir.y != lastStickDirection_.y)) step_ = dir;
  lastStickDirection_ = dir;
  s.startPressed = std::exchange(startPressed_, false);
  s.stepFocus = std::exchange(step_, std::nullopt);
  return s;
}

}  // namespace hunt::desktop
