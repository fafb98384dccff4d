#include "desktop/input_mapper.h"

#include <SDL.h>

#include <algorithm>

namespace hunt::desktop {

namespace {

// Degrees the view turns per pixel of mouse travel.
constexpr float kMouseDegreesPerPixel = 0.12f;

std::string keyName(int sym) {
  switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return "Fire2";
    case SDLK_SPACE: return "Jump";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_f: return "F";
    case SDLK_p: return "P";
    default: return "";
  }
}

}  // namespace

bool InputMapper::pollEvents(World& world, double frameTime, Vec2 screenSize) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    handle(world, e, screenSize);
  }
  updateCapture(world);

  float h = keyAxis(SDLK_a, SDLK_LEFT, SDLK_d, SDLK_RIGHT) + touchControlsOf(world).move().x;
  float v = keyAxis(SDLK_s, SDLK_DOWN, SDLK_w, SDLK_UP) + touchControlsOf(world).move().y;
  setAxis(world, "Horizontal", std::clamp(h, -1.0f, 1.0f));
  setAxis(world, "Vertical", std::clamp(v, -1.0f, 1.0f));

  // The motor turns by axis x lookSpeed x frame time; give it the axis that turns by the travel.
  Vec2 travel = mouseTravel_ + touchControlsOf(world).takeLook() * 1.5f;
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
      if (!e.key.repeat) key(world, e.key.keysym.sym, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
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
  std::string name = keyName(sym);
  if (!name.empty()) setHeld(world, name, down);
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
  bool want = world.findComponent<FirstPersonMotor>() && !frameViewOf(world).panelShown() && !userFreed_;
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
