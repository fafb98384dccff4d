#include "desktop/input_mapper.h"

#include <SDL.h>

#include <algorithm>

namespace hunt::desktop {

namespace {

// Degrees the view turns per pixel of mouse travel.
constexpr float kMouseDegreesPerPixel = 0.12f;

// The game's own keys, before the player's settings rebind them.
constexpr const char* kDefaultKeys[][2] = {
    {"Horizontal-", "A"}, {"Horizontal+", "D"}, {"Vertical-", "S"}, {"Vertical+", "W"},
    {"Fire2", "Left Shift"}, {"Jump", "Space"}, {"Escape", "Escape"}, {"F", "F"}, {"P", "P"}};

}  // namespace

void InputMapper::configure(const PlayerSettings& settings) {
  keyInputs_.clear();
  for (const auto& [input, defaultKey] : kDefaultKeys) {
    auto bound = settings.keys.find(input);
    SDL_Keycode key = SDL_GetKeyFromName(bound != settings.keys.end() ? bound->second.c_str() : defaultKey);
    if (key == SDLK_UNKNOWN) key = SDL_GetKeyFromName(defaultKey);  // a name SDL does not know
    std::string name = input;
    if (name.starts_with("Horizontal") || name.starts_with("Vertical")) {
      int slot = (name[0] == 'V' ? 2 : 0) + (name.back() == '+' ? 1 : 0);
      moveKeys_[slot] = key;
    } else {
      keyInputs_[key] = name;
      if (name == "Fire2" && key == SDLK_LSHIFT) keyInputs_[SDLK_RSHIFT] = name;  // either Shift runs
    }
  }
  lookScale_ = static_cast<float>(settings.lookSensitivity) / 100.0f;
  invertY_ = settings.invertY;
  pauseOnFocusLoss_ = settings.pauseOnFocusLoss;
  touchMode_ = settings.touchControls;
}

// The player's choice, or in Auto the last input: a finger shows the controls, mouse or keys hide them.
void InputMapper::updateTouchVisibility(World& world) const {
  touchControlsOf(world).hidden =
      touchMode_ == TouchControlsMode::Hidden || (touchMode_ == TouchControlsMode::Auto && !lastInputWasTouch_);
}

bool InputMapper::pollEvents(World& world, double frameTime, Vec2 screenSize) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    handle(world, e, screenSize);
  }
  updateTouchVisibility(world);
  updateCapture(world);

  float h = keyAxis(moveKeys_[0], SDLK_LEFT, moveKeys_[1], SDLK_RIGHT) + touchControlsOf(world).move().x;
  float v = keyAxis(moveKeys_[2], SDLK_DOWN, moveKeys_[3], SDLK_UP) + touchControlsOf(world).move().y;
  setAxis(world, "Horizontal", std::clamp(h, -1.0f, 1.0f));
  setAxis(world, "Vertical", std::clamp(v, -1.0f, 1.0f));

  // The motor turns by axis x lookSpeed x frame time; give it the axis that turns by the travel.
  Vec2 travel = (mouseTravel_ + touchControlsOf(world).takeLook() * 1.5f) * lookScale_;
  if (invertY_) travel.y = -travel.y;
  mouseTravel_ = {};
  const FirstPersonMotor* motor = world.findComponent<FirstPersonMotor>();
  float perAxis = (motor ? motor->lookSpeed : 120.0f) * static_cast<float>(std::max(frameTime, 1e-3));
  setAxis(world, "Mouse X", travel.x * kMouseDegreesPerPixel / perAxis);
  setAxis(world, "Mouse Y", -travel.y * kMouseDegreesPerPixel / perAxis);

  setHeld(world, "Fire1", mouseFire_ || touchControlsOf(world).fireHeld());
  for (int taps = touchControlsOf(world).takeScopeTaps(); taps > 0; --taps) world.input().driver().tap("Fire3");
  return open;
}

float InputMapper::keyAxis(int negativeA, int negativeB, int positiveA, int positiveB) const {
  auto held = [this](int k) {
    auto it = keys_.find(k);
    return it != keys_.end() && it->second;
  };
  return (held(positiveA) || held(positiveB) ? 1.0f : 0.0f) - (held(negativeA) || held(negativeB) ? 1.0f : 0.0f);
}

void InputMapper::handle(World& world, const SDL_Event& e, Vec2 size) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      noteTouch(false);
      if (e.type == SDL_KEYDOWN && !e.key.repeat &&
          (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
        ++fullscreenToggles_;
        break;
      }
      if (!e.key.repeat) key(world, e.key.keysym.sym, e.type == SDL_KEYDOWN);
      break;
    case SDL_WINDOWEVENT:
      windowEvent(world, e);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, seen again as a mouse
      noteTouch(false);
      if (captured_) {
        mouseTravel_ = mouseTravel_ + Vec2{static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
      } else {
        Vec2 p{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        world.input().driver().setPointer(p);
        touchControlsOf(world).pointerMove(-1, p, size);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      noteTouch(false);
      Vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (captured_) {
        if (e.button.button == SDL_BUTTON_LEFT) mouseFire_ = down;
        if (e.button.button == SDL_BUTTON_RIGHT) setHeld(world, "Fire3", down);
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        if (down)
          pointerPress(world, -1, p, size);
        else
          pointerRelease(world, -1, p);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        setHeld(world, "Fire3", down);
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      noteTouch(true);
      updateTouchVisibility(world);  // the finger that brings them back presses them too
      Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
      long id = static_cast<long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) pointerPress(world, id, p, size);
      if (e.type == SDL_FINGERMOTION) touchControlsOf(world).pointerMove(id, p, size);
      if (e.type == SDL_FINGERUP) pointerRelease(world, id, p);
      break;
    }
    default: break;
  }
}

// A press goes to what lies on top: an engine UI button (the engine clicks it from its frame view),
// else the touch controls, else the immediate-mode GUI (which sees every press). A free mouse press
// on nothing in the hunt takes the pointer back for looking.
void InputMapper::pointerPress(World& world, long id, Vec2 p, Vec2 size) {
  InputDriver& driver = world.input().driver();
  driver.setPointer(p);
  driver.setPointerDown(true);
  if (frameViewOf(world).buttonAt(p)) return;
  if (TouchControls::shown(world) && touchControlsOf(world).pointerDown(id, p, size)) return;
  if (id == -1 && TouchControls::shown(world) && userFreed_) userFreed_ = false;
}

void InputMapper::pointerRelease(World& world, long id, Vec2 p) {
  InputDriver& driver = world.input().driver();
  driver.setPointer(p);
  driver.setPointerDown(false);
  touchControlsOf(world).pointerUp(id);
}

void InputMapper::key(World& world, int sym, bool down) {
  keys_[sym] = down;
  if (sym == SDLK_F3 && down) statsOverlay_ = !statsOverlay_;
  if (sym == SDLK_TAB && down) userFreed_ = !userFreed_;
  auto input = keyInputs_.find(sym);
  if (input != keyInputs_.end()) setHeld(world, input->second, down);
}

// A hunt in play pauses as the player would pause it (the game's Escape), and the pointer goes free
// until the window has focus again.
void InputMapper::windowEvent(World& world, const SDL_Event& e) {
  if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    if (pauseOnFocusLoss_ && captured_) world.input().driver().tap("Escape");
    unfocused_ = true;
    keys_.clear();  // keys let go while another window had them would stay held
    for (auto& [name, held] : held_)
      if (held) setHeld(world, name, false);
    mouseFire_ = false;
  }
  if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) unfocused_ = false;
  if (e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = std::make_pair(e.window.data1, e.window.data2);
}

void InputMapper::setAxis(World& world, const std::string& name, float value) {
  auto it = axes_.find(name);
  if (it != axes_.end() && it->second == value) return;
  axes_[name] = value;
  world.input().driver().setAxis(name, value);
}

void InputMapper::setHeld(World& world, const std::string& name, bool held) {
  auto it = held_.find(name);
  if ((it == held_.end() && !held) || (it != held_.end() && it->second == held)) return;
  held_[name] = held;
  if (held)
    world.input().driver().press(name);
  else
    world.input().driver().release(name);
}

// Look around while hunting; a pointer for panels, menus and the touch controls.
void InputMapper::updateCapture(World& world) {
  bool want = world.findComponent<FirstPersonMotor>() && !frameViewOf(world).panelShown() && !userFreed_ && !unfocused_;
  if (want == captured_) return;
  captured_ = want;
  SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
  if (!want) {
    mouseFire_ = false;
    mouseTravel_ = {};
  } else {
    touchControlsOf(world).reset();
  }
}

}  // namespace hunt::desktop
