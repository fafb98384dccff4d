#pragma once
// Input as the game reads it: named axes, and named buttons and keys that are held, pressed this
// frame or released this frame, plus the pointer. Buttons ("Fire1") and keys ("Escape", "F") share
// one namespace of controls.
//
// Whatever feeds input (the runner's script, a test, later the window) goes through InputDriver;
// its changes take effect when the world applies them at the start of the next frame:
//
//   world.input().driver().press("Fire1");   // next frame: held and pressed this frame
//   world.input().driver().tap("Escape");    // down for exactly one frame, released in the next

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/flat_name_map.h"
#include "engine/math.h"

namespace hunt {

// A look axis ("Mouse X", "Mouse Y") as a front end sets it from the mouse, a stick or a finger: to
// thousandths, the caller carrying the rest into the next frame, so that a recording writes it short
// ("look 0.437 -0.06") and no turning is lost.
inline float roundLookAxis(double axis) { return static_cast<float>(std::round(axis * 1000) / 1000); }

// One change as a feeder queued it, for whoever keeps the input of a session (a replay's recorder).
struct InputEvent {
  enum class Kind { Press, Release, Tap, Axis, Pointer, PointerDown, PointerTap, TypedKey } kind;
  std::string_view name;  // the control, axis or typed key; empty for the pointer
  float value = 0;        // the axis value; 1 or 0 for PointerDown
  Vec2 position{};        // for Pointer
};

class InputDriver {
 public:
  // Hears every change as it is queued, before the world applies it; one observer at a time.
  using Observer = std::function<void(const InputEvent&)>;
  void setObserver(Observer observer) { observer_ = std::move(observer); }

  void press(std::string_view control);
  void release(std::string_view control);
  // Down in the next applied frame, released in the one after.
  void tap(std::string_view control);
  void setAxis(std::string_view axis, float value);
  void setPointer(Vec2 position);
  void setPointerDown(bool down);
  // The pointer's button down in the next applied frame, up in the one after.
  void tapPointer();
  // A key pressed while the game asked for one (Input::askForKey), by the front end's key name
  // ("Space", "J"): the game reads it for the next applied frame only.
  void typeKey(std::string_view key);

 private:
  friend class Input;
  struct Change {
    enum class Kind { Press, Release, Axis, Pointer, PointerDown, TypedKey } kind;
    std::string name;
    float value = 0;
    Vec2 position{};
    int delayFrames = 0;  // 0: applied at the next frame start, 1: the one after
  };
  void tell(const InputEvent& event) const {
    if (observer_) observer_(event);
  }
  friend class World;  // a checkpoint keeps what is still queued
  std::vector<Change> pending_;
  Observer observer_;
};

class Input {
 public:
  InputDriver& driver() { return driver_; }

  // Called by the world at the start of every frame: ends last frame's pressed/released states
  // and applies the driver's changes that are due.
  void beginFrame();

  float getAxis(std::string_view axis) const;
  bool getButton(std::string_view control) const;       // held
  bool getButtonDown(std::string_view control) const;   // went down this frame
  bool getButtonUp(std::string_view control) const;     // went up this frame
  bool getKey(std::string_view key) const { return getButton(key); }
  bool getKeyDown(std::string_view key) const { return getButtonDown(key); }
  bool getKeyUp(std::string_view key) const { return getButtonUp(key); }

  Vec2 pointer() const { return pointer_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerDown() const { return pointerDownThisFrame_; }
  bool pointerUp() const { return pointerUpThisFrame_; }

  // The game wants the next key the player presses as a key, not as the control it is bound to (the
  // options screen binding a key). Asked anew every frame: the front end reads the request of the
  // last frame, and passes that key on with InputDriver::typeKey.
  void askForKey() { keyAsked_ = true; }
  bool keyAsked() const { return keyAsked_; }
  // The key typed this frame, empty when none.
  const std::string& typedKey() const { return typedKey_; }

 private:
  friend class World;  // a checkpoint keeps the input as it stands
  struct ControlState {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  void apply(const InputDriver::Change& change);
  void setHeld(const std::string& name, bool held);

  InputDriver driver_;
  FlatNameMap<ControlState> controls_;  // the few controls ever pressed, read many times a frame
  std::map<std::string, float, std::less<>> axes_;
  Vec2 pointer_{};
  bool pointerHeld_ = false;
  bool pointerDownThisFrame_ = false;
  bool pointerUpThisFrame_ = false;
  bool keyAsked_ = false;
  std::string typedKey_;
};

}  // namespace hunt
