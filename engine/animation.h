#pragma once
// Animation as a state model: which clips play, at what time, speed and blend weight, and the named
// parameters an animator reads. Nothing is drawn headless; the window front end reads the same state
// to pose models.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core.h"
#include "engine/core/stable_list.h"
#include "engine/core/world.h"
#include "engine/flat_name_map.h"

namespace hunt {

// A named clip with its length; names and lengths come from data.
struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = true;
  bool empty() const { return name.empty(); }
  friend bool operator==(const AnimationClip&, const AnimationClip&) = default;
};

// Written {"name": text, "length": seconds, "loop": true or false}; loop may be left out (true).
template <>
struct FieldCodec<AnimationClip> {
  static const char* kind() { return "clip {\"name\": text, \"length\": seconds, \"loop\": true or false} or null"; }
  static bool decode(const DataValue& v, AnimationClip& out, const RefResolver& r, std::string& error);
  static std::string encode(const AnimationClip& c) { return c.name; }
};
template <>
inline constexpr bool kDecodedWhole<AnimationClip> = true;

// The playback of one clip of an Animation component.
class AnimationState {
 public:
  AnimationState() = default;
  explicit AnimationState(AnimationClip clip) : clip_(std::move(clip)) {}

  const std::string& name() const { return clip_.name; }
  const AnimationClip& clip() const { return clip_; }
  float length() const { return clip_.length; }
  bool loop() const { return clip_.loop; }

  // Seconds into the clip. Setting clamps to [0, length]; a value that is not a number is ignored.
  float time() const { return time_; }
  void setTime(float seconds);
  // time / length.
  float normalizedTime() const { return time_ / clip_.length; }
  void setNormalizedTime(float t) { setTime(t * clip_.length); }
  // Playback rate; negative plays backwards. A value that is not a number is ignored.
  float speed() const { return speed_; }
  void setSpeed(float speed);

  // Blend weight in [0, 1]; moves only through play, crossFade and stop.
  float weight() const { return weight_; }
  // Whether the clip is playing (also while it fades out).
  bool enabled() const { return enabled_; }

 private:
  friend class Animation;

  void start();
  void halt();
  void fadeTo(float target, float fadeLength);
  void advance(float dt);

  AnimationClip clip_;
  float time_ = 0;
  float speed_ = 1;
  float weight_ = 0;
  float targetWeight_ = 0;
  float fadeRate_ = 0;  // weight per second while fading; 0 when not fading
  bool enabled_ = false;
};

// The clips of an Animation. An animal has a handful: they live inside the component, which the
// frame loop fetches anyway.
using AnimationStates = StableList<AnimationState, 8>;
// Decoding replaces the whole list, and clips name no object: decoded once per template.
template <>
inline constexpr bool kDecodedWhole<AnimationStates> = true;

// The clip list of an Animation: names must be present and unique.
template <>
struct FieldCodec<AnimationStates> {
  static const char* kind() { return "list of clips {\"name\": text, \"length\": seconds, \"loop\": true or false}"; }
  static bool decode(const DataValue& v, AnimationStates& out, const RefResolver& r, std::string& error);
  static std::string encode(const AnimationStates& states);
};

// The clip player. A state pointer stays valid while the component lives, unless its clip list is
// replaced wholesale (a new "clips" value).
class Animation : public EngineComponent {
 public:
  // Adds a clip; false (and nothing added) for an empty name, a name already present, or a length
  // that is not a positive number.
  bool addClip(const AnimationClip& clip);

  // Plays the clip at full weight and stops the others. A clip that was playing starts over; a
  // stopped one starts from its time, which is 0 unless set since it stopped.
  void play(std::string_view name);
  // Fades the clip in over fadeLength seconds while every other clip fades out and stops at weight 0.
  // A clip already playing keeps its time. A fade length of 0 or less switches at once.
  void crossFade(std::string_view name, float fadeLength);
  // Stopping rewinds: the clip's time goes back to 0.
  void stop();
  void stop(std::string_view name);

  bool isPlaying(std::string_view name) const;
  bool isPlaying() const;
  // nullptr for a clip this component does not hold.
  AnimationState* state(std::string_view name);
  const AnimationState* state(std::string_view name) const;
  // 0 for a clip this component does not hold.
  float clipLength(std::string_view name) const;
  // The clip last asked for by play or crossFade (empty before any), for tests and the front end.
  const std::string& currentClip() const { return current_; }
  const AnimationStates& states() const { return states_; }

  void onEngineFrame() override;
  static void reflect(TypeBuilder<Animation>& t);

 private:
  AnimationState* find(std::string_view name, const char* operation);
  // find() for play and crossFade, which an animal asks every frame for the clip it asked for last.
  AnimationState* findAgain(std::string_view name, const char* operation);
  // Calls `visit` on every state that may be playing: each one whose bit is up in mayPlay_, or every
  // state of a list longer than the mask.
  template <class F>
  void forEachMayPlay(F&& visit);

  // What a frame reads comes first, so an animal's clip player costs it a line or two and not the
  // whole clip list. A playing clip's bit is always up; a bit may stay up for a clip that stopped
  // (a list given anew, a stop) until the next walk sees it stopped.
  std::uint64_t mayPlay_ = 0;
  size_t lastAsked_ = 0;  // the index of the clip play or crossFade found last
  std::string current_;
  AnimationStates states_;
};

// Named parameters, written in data as {"name": value, ...}.
template <class V>
struct AnimatorParameters {
  FlatNameMap<V> values;  // a behaviour sets its few parameters every frame
};

template <class V>
struct FieldCodec<AnimatorParameters<V>> {
  static const char* kind() { return "object of parameter names and values"; }
  static bool decode(const DataValue& v, AnimatorParameters<V>& out, const RefResolver& r, std::string& error) {
    const DataValue::Object* o = v.asObject();
    if (!o) {
      error = std::string("expected an object of parameter names and values, found ") + v.kindName();
      return false;
    }
    AnimatorParameters<V> read;
    for (const auto& [name, value] : *o) {
      if (!FieldCodec<V>::decode(value, read.values[name], r, error)) {
        error = "parameter \"" + name + "\": " + error;
        return false;
      }
    }
    out = std::move(read);
    return true;
  }
  static std::string encode(const AnimatorParameters<V>& p) {
    std::string s = "{";
    for (const auto& [name, value] : p.values)
      s += (s.size() > 1 ? ", " : "") + name + ": " + FieldCodec<V>::encode(value);
    return s + "}";
  }
};

// Bool and float parameters by name. Parameters may be declared in data ("bools", "floats"); setting
// one that is not declared creates it; reading one that does not exist gives false or 0.
class Animator : public Component {
 public:
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  // A value that is not a finite number is refused with a diagnostic and changes nothing.
  void setFloat(std::string_view name, float value);
  // Moves the parameter towards `value` by exponential smoothing with time constant dampTime:
  //   current += (value - current) * (1 - exp(-deltaTime / dampTime))
  // The step is a fraction in [0, 1) of the gap, so the value never passes the target and gets
  // within 5% of it after 3 dampTime of steps, whatever the step size. dampTime 0 (or less) sets at
  // once; deltaTime 0 (or less) changes nothing.
  void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float getFloat(std::string_view name) const;

  static void reflect(TypeBuilder<Animator>& t);

 private:
  bool acceptable(std::string_view name, float value);

  AnimatorParameters<bool> bools_;
  AnimatorParameters<float> floats_;
};

void registerAnimationComponents(Registry& registry);
void installAnimation(World& world);

}  // namespace hunt
