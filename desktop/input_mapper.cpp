#include "desktop/input_mapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace hunt::desktop {

namespace {

// Degrees the view turns per pixel of mouse travel.
constexpr float kMouseDegreesPerPixel = 0.12f;
// Degrees a look axis of 1 turns a view that reads it once a frame (the shooter kit's rotations).
constexpr float kDegreesPerFrameAxis = 6.0f;

// A right stick held all the way turns as fast as 1,500 pixels of mouse a second (180 degrees).
constexpr float kPadPixelsPerSecond = 1500;

}  // namespace

void InputMapper::configure(const PlayerSettings& settings) {
  keyInputs_.clear();
  for (const auto& [input, defaultKey] : kBindableKeys) {
    SDL_Keycode key = SDL_GetKeyFromName(boundKey(settings, input).c_str());
    if (key == SDLK_UNKNOWN) key = SDL_GetKeyFromName(defaultKey);  // a name SDL does not know
    std::string name = input;
    if (name.starts_with("Horizontal") || name.starts_with("Vertical")) {
      int slot = (name[0] == 'V' ? 2 : 0) + (name.back() == '+' ? 1 : 0);
      moveKeys_[slot] = key;
    } else {
      keyInputs_[key] = name;
      if (name == "Fire2" && key == SDLK_LCTRL) keyInputs_.emplace(SDLK_RSHIFT, name);  // the right Shift runs too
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
  PadState pad = pads_.read();
  if (pad.any() || pad.startPressed || pad.stepFocus) noteTouch(false);
  updateTouchVisibility(world);
  updateCapture(world);
  padInput(world, pad);

  float h = keyAxis(moveKeys_[0], SDLK_LEFT, moveKeys_[1], SDLK_RIGHT) + touchControlsOf(world).move().x + pad.move.x;
  float v = keyAxis(moveKeys_[2], SDLK_DOWN, moveKeys_[3], SDLK_UP) + touchControlsOf(world).move().y + pad.move.y;
  out_.setAxis(world, "Horizontal", std::clamp(h, -1.0f, 1.0f));
  out_.setAxis(world, "Vertical", std::clamp(v, -1.0f, 1.0f));

  // The motor turns by axis x lookSpeed x frame time; give it the axis that turns by the travel.
  Vec2 padTravel = pad.look * (kPadPixelsPerSecond * static_cast<float>(frameTime));
  Vec2 travel = (mouseTravel_ + touchControlsOf(world).takeLook() * 1.5f + padTravel) * lookScale_;
  if (invertY_) travel.y = -travel.y;
  mouseTravel_ = {};
  const FirstPersonMotor* motor = world.findComponent<FirstPersonMotor>();
  // Without the hunt's motor (the classic wolf hunt) the look axes are read once a frame and turn the
  // view by the axis times a sensitivity of about six degrees, as a mouse's raw axes do.
  float perAxis = motor ? motor->lookSpeed * static_cast<float>(std::max(frameTime, 1e-3)) : kDegreesPerFrameAxis;
  Vec2 degrees = Vec2{travel.x, -travel.y} * kMouseDegreesPerPixel + lookCarry_;
  Vec2 axis{roundLookAxis(degrees.x / perAxis), roundLookAxis(degrees.y / perAxis)};
  lookCarry_ = degrees - axis * perAxis;
  out_.setAxis(world, "Mouse X", axis.x);
  out_.setAxis(world, "Mouse Y", axis.y);

  out_.setHeld(world, "Fire1", mouseFire_ || touchControlsOf(world).fireHeld() || (pad.fire && captured_));
  // The wheel's notches of this frame, for this frame only.
  out_.setAxis(world, "Mouse ScrollWheel", wheel_);
  wheel_ = 0;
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
  if (pads_.handle(e)) return;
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
        if (e.button.button == SDL_BUTTON_RIGHT) out_.setHeld(world, "Fire3", down);
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        if (down)
          pointerPress(world, -1, p, size);
        else
          out_.release(world, -1, p);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        out_.setHeld(world, "Fire3", down);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      wheel_ += static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      noteTouch(true);
      updateTouchVisibility(world);  // the finger that brings them back presses them too
      Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
      long id = static_cast<long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) pointerPress(world, id, p, size);
      if (e.type == SDL_FINGERMOTION) touchControlsOf(world).pointerMove(id, p, size);
      if (e.type == SDL_FINGERUP) out_.release(world, id, p);
      break;
    }
    default: break;
  }
}

// A press goes to what lies on top: an engine UI button (the engine clicks it from its frame view),
// else the touch controls, else the immediate-mode GUI (which sees every press). A free mouse press
// on nothing in the hunt takes the pointer back for looking.
// The pad in play: Start pauses (the hunt's pause button answers "P"), the left trigger is the
// scope's button. In menus and panels (the pointer is free) the pad moves the focus and A presses it.
void InputMapper::padInput(World& world, const PadState& pad) {
  if (pad.startPressed) world.input().driver().tap("P");
  if (pad.scope != padScope_) {
    padScope_ = pad.scope;
    out_.setHeld(world, "Fire3", pad.scope);
  }
  if (captured_) {
    focus_ = nullptr;
    return;
  }
  if (pad.stepFocus) moveFocus(world, *pad.stepFocus);
  if (pad.aDown == padPress_) return;
  padPress_ = pad.aDown;
  Button* focused = focus_.get();
  std::optional<Vec2> at = focused ? frameViewOf(world).clickPoint(*focused) : std::nullopt;
  if (!at) return;
  if (pad.aDown) pointerPress(world, kPadPointer, *at, {static_cast<float>(frameViewOf(world).width()),
                                                          static_cast<float>(frameViewOf(world).height())});
  else out_.release(world, kPadPointer, *at);
}

// The next button that way from the focused one (the nearest along the way, straying little
// across it), or the top-left one when nothing is focused.
void InputMapper::moveFocus(World& world, Vec2 way) {
  const FrameView& view = frameViewOf(world);
  auto middle = [](const Rect& r) { return Vec2{r.x + r.width / 2, r.y + r.height / 2}; };
  std::optional<Rect> from;
  for (const Draw2D& d : view.draws())
    if (d.button && d.button.get() == focus_.get() && d.takesClicks) from = d.rect;
  Button* best = nullptr;
  float bestScore = 0;
  for (const Draw2D& d : view.draws()) {
    Button* b = d.button.get();
    if (!b || !d.takesClicks || b == focus_.get() || !view.clickPoint(*b)) continue;
    Vec2 m = middle(d.rect);
    float score = m.x + m.y * 4;  // nothing focused yet: the top-left button
    if (from) {
      Vec2 delta = m - middle(*from);
      float along = delta.x * way.x + delta.y * way.y;
      float across = std::fabs(delta.x * way.y) + std::fabs(delta.y * way.x);
      if (along <= 1) continue;
      score = along + across * 3;
    }
    if (!best || score < bestScore) {
      best = b;
      bestScore = score;
    }
  }
  if (best) focus_ = best;
}

std::vector<Draw2D> InputMapper::focusDraws(World& world) const {
  std::vector<Draw2D> out;
  Button* focused = focus_.get();
  if (!focused || captured_) return out;
  for (const Draw2D& d : frameViewOf(world).draws()) {
    if (d.button.get() != focused || !d.takesClicks) continue;
    Draw2D ring;
    ring.kind = Draw2D::Kind::RoundedRect;
    ring.rect = {d.rect.x - 4, d.rect.y - 4, d.rect.width + 8, d.rect.height + 8};
    ring.radius = 10;
    ring.thickness = 4;
    ring.color = {1.0f, 0.85f, 0.3f, 1.0f};
    out.push_back(ring);
    break;
  }
  return out;
}

void InputMapper::pointerPress(World& world, long id, Vec2 p, Vec2 size) {
  if (out_.press(world, id, p, size) == FrontEndInput::Press::Nothing && id == -1 && TouchControls::shown(world) && userFreed_)
    userFreed_ = false;
}

// The window's own keys and the arrows (which walk whatever the bindings) are never bound.
bool InputMapper::bindable(int sym) {
  for (int own : {SDLK_F3, SDLK_F9, SDLK_F11, SDLK_TAB, SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN})
    if (sym == own) return false;
  return SDL_GetKeyName(sym)[0] != '\0';
}

void InputMapper::key(World& world, int sym, bool down) {
  // The options screen waits for a key to bind: it gets the key, and the key does nothing else.
  if (down && world.input().keyAsked() && bindable(sym)) {
    world.input().driver().typeKey(SDL_GetKeyName(sym));
    return;
  }
  keys_[sym] = down;
  if (sym == SDLK_F3 && down) statsOverlay_ = !statsOverlay_;
  if (sym == SDLK_TAB && down) userFreed_ = !userFreed_;
  if (sym == SDLK_F9 && down && onSaveReplay) onSaveReplay();
  auto input = keyInputs_.find(sym);
  if (input != keyInputs_.end()) out_.setHeld(world, input->second, down);
}

// A hunt in play pauses as the player would pause it (the game's Escape), and the pointer goes free
// until the window has focus again.
void InputMapper::windowEvent(World& world, const SDL_Event& e) {
  if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    const bool pause = pauseOnFocusLoss_ && captured_;
    unfocused_ = true;
    keys_.clear();  // keys let go while another window had them would stay held
    out_.releaseAll(world);
    mouseFire_ = false;
    // Held, not tapped: the hunt reads Escape in its physics steps, and a short frame may have none.
    if (pause) out_.setHeld(world, "Escape", true);
    escapeHeldWhileAway_ = pause;
  }
  if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    unfocused_ = false;
    if (escapeHeldWhileAway_) out_.setHeld(world, "Escape", false);
    escapeHeldWhileAway_ = false;
  }
  if (e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = std::make_pair(e.window.data1, e.window.data2);
}

// Look around while hunting; a pointer for panels, menus and the touch controls.
// A game that locks the cursor (the classic hunt's camera does, every frame) asks for it too, while
// the game runs: a stopped game (a pause or result panel of the immediate-mode GUI) frees it.
void InputMapper::updateCapture(World& world) {
  Display& display = displayOf(world);
  const bool locked = display.cursorLocked && world.timeScale() > 0;
  display.cursorLocked = false;  // a request of the frame that made it
  bool want = (world.findComponent<FirstPersonMotor>() || locked) && !frameViewOf(world).panelShown() && !userFreed_ && !unfocused_;
  if (want == captured_) return;
  captured_ = want;
  SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
  if (!want) {
    mouseFire_ = false;
    mouseTravel_ = lookCarry_ = {};
  } else {
    touchControlsOf(world).reset();
  }
}

}  // namespace hunt::desktop
