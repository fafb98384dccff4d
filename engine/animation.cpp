/*
 * Decodes clips from data, moves their playback on by frame time and keeps the parameters of an
 * animator. Play, crossFade and stop only set a clip's flag, weight and fade; the frame callback
 * then advances time and weight, and a clip halts itself once it has faded out or, without
 * looping, run out. The frame walk and crossFade share a bit mask of clips that may be playing, so
 * whatever starts a clip must also raise its bit. Animator parameters are separate from clips and
 * change only when set.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace hunt {

// ================================================================================================
// Clips in data
// ================================================================================================

bool FieldCodec<AnimationClip>::decode(const DataValue& v, AnimationClip& out, const RefResolver&,
                                       std::string& error) {
  // Null gives an empty clip here, but the list decoder below refuses one.
  if (v.isNull()) return out = {}, true;
  if (!v.asObject()) {
    error = std::string("expected ") + kind() + ", found " + v.kindName();
    return false;
  }
  for (const auto& [key, value] : *v.asObject())
    if (key != "name" && key != "length" && key != "loop") {
      error = "unknown key \"" + key + "\" in a clip (it takes name, length and loop)";
      return false;
    }
  const DataValue* name = v.member("name");
  if (!name || !name->asString() || name->asString()->empty()) {
    error = "a clip needs a name (text)";
    return false;
  }
  AnimationClip clip{*name->asString(), 1, true};
  const DataValue* length = v.member("length");
  // Written as !(x > 0) so that NaN is refused too.
  if (!length || !length->asNumber() || !(*length->asNumber() > 0) || !std::isfinite(*length->asNumber())) {
    error = "clip \"" + clip.name + "\": length must be a positive number of seconds";
    return false;
  }
  clip.length = static_cast<float>(*length->asNumber());
  if (const DataValue* loop = v.member("loop")) {
    if (!loop->asBool()) {
      error = "clip \"" + clip.name + "\": loop must be true or false, found " + loop->kindName();
      return false;
    }
    clip.loop = *loop->asBool();
  }
  out = std::move(clip);
  return true;
}

bool FieldCodec<AnimationStates>::decode(const DataValue& v, AnimationStates& out,
                                         const RefResolver& r, std::string& error) {
  const DataValue::Array* items = v.asArray();
  if (!items) {
    error = std::string("expected ") + kind() + ", found " + v.kindName();
    return false;
  }
  // Built aside, so a bad clip leaves the caller's list untouched.
  AnimationStates states;
  std::set<std::string, std::less<>> names;
  for (size_t i = 0; i < items->size(); ++i) {
    AnimationClip clip;
    bool ok = FieldCodec<AnimationClip>::decode((*items)[i], clip, r, error);
    if (ok && clip.empty()) error = "a clip needs a name (text)", ok = false;
    if (ok && !names.insert(clip.name).second) error = "a second clip named \"" + clip.name + "\"", ok = false;
    if (!ok) {
      // The index counts from 0: a repeated name in the third entry reads "clip 2: a second clip
      // named ...".
      error = "clip " + std::to_string(i) + ": " + error;
      return false;
    }
    states.emplace_back(std::move(clip));
  }
  out = std::move(states);
  return true;
}

std::string FieldCodec<AnimationStates>::encode(const AnimationStates& states) {
  std::string s = "[";
  // A size above 1 means a name already follows the bracket, so two clips give "[idle, run]".
  for (const AnimationState& state : states) s += (s.size() > 1 ? ", " : "") + state.name();
  return s + "]";
}

// ================================================================================================
// One clip's playback
// ================================================================================================

void AnimationState::setTime(float seconds) {
  if (std::isnan(seconds)) return;
  time_ = clamp(seconds, 0.0f, clip_.length);
}

void AnimationState::setSpeed(float speed) {
  if (!std::isnan(speed)) speed_ = speed;
}

// Leaves time and weight alone. The caller must set a weight or a target above 0, or the next
// advance takes the clip for faded out and halts it.
void AnimationState::start() { enabled_ = true; }

// A stopped clip is rewound, so the next play starts it from the beginning.
void AnimationState::halt() {
  enabled_ = false;
  time_ = 0;
  weight_ = 0;
  targetWeight_ = 0;
  fadeRate_ = 0;
}

void AnimationState::fadeTo(float target, float fadeLength) {
  targetWeight_ = target;
  // The rate is for the full range from 0 to 1, so a clip at weight 0.5 gets there in half of
  // fadeLength. The length must be positive and finite, which crossFade checks.
  fadeRate_ = 1 / fadeLength;
}

void AnimationState::advance(float dt) {
  // While time stands still nothing may change: a one-shot clip set to its end would otherwise
  // halt during a pause.
  if (!enabled_ || dt == 0) return;
  if (fadeRate_ > 0) {
    weight_ = moveTowards(weight_, targetWeight_, fadeRate_ * dt);
    if (weight_ == targetWeight_) fadeRate_ = 0;
  }
  // Both must be 0, since a clip just starting to fade in also has weight 0 but a target of 1.
  if (weight_ == 0 && targetWeight_ == 0) return halt();  // faded out
  time_ += dt * speed_;
  if (clip_.loop) {
    // fmod keeps the sign, so playing backwards needs the extra length. With length 2, 2.2 wraps
    // to 0.2, and -0.2 becomes 1.8. A time that is not finite restarts at 0.
    time_ = std::isfinite(time_) ? std::fmod(time_, clip_.length) : 0;
    if (time_ < 0) time_ += clip_.length;
  } else if ((speed_ > 0 && time_ >= clip_.length) || (speed_ < 0 && time_ <= 0)) {
    // A one-shot clip ends only at the end it is moving towards, and halting rewinds it, so it
    // does not hold its last moment.
    halt();
  }
}

// ================================================================================================
// Clip player
// ================================================================================================

bool Animation::addClip(const AnimationClip& clip) {
  if (clip.empty() || state(clip.name) || !(clip.length > 0) || !std::isfinite(clip.length)) return false;
  states_.emplace_back(clip);
  return true;
}

AnimationState* Animation::find(std::string_view name, const char* operation) {
  if (AnimationState* s = state(name)) return s;
  std::string path = object().path();
  world().diagnoseOnce("Animation clip " + path + "/" + std::string(name),
                       "Animation on " + path + ": " + operation + " asks for clip \"" + std::string(name) +
                           "\", which it does not hold; nothing changes");
  return nullptr;
}

AnimationState* Animation::findAgain(std::string_view name, const char* operation) {
  // The remembered index is only a hint: the bounds and name checks keep it right after the list
  // is replaced. When this returns a clip, lastAsked_ is its index, which play and crossFade rely
  // on to raise its bit.
  if (lastAsked_ < states_.size() && states_[lastAsked_].name() == name) return &states_[lastAsked_];
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name() == name) {
      lastAsked_ = i;
      return &states_[i];
    }
  // The name is known to be absent here; find is called for its diagnostic.
  return find(name, operation);
}

template <class F>
void Animation::forEachMayPlay(F&& visit) {
  constexpr size_t kMaskBits = 64;
  const size_t count = states_.size();
  if (count > kMaskBits) {
    for (AnimationState& s : states_) visit(s);
    return;
  }
  // Walks a copy of the mask from the lowest bit up, clearing one bit each turn: 0b101 visits
  // clips 0 and 2.
  for (std::uint64_t bits = mayPlay_; bits != 0; bits &= bits - 1) {
    const auto i = static_cast<size_t>(__builtin_ctzll(bits));
    if (i >= count) {
      // Keeps only the bits below i. With 2 clips and mask 0b1101, the walk stops at i = 2 and
      // leaves 0b01.
      mayPlay_ &= (std::uint64_t{1} << i) - 1;  // a shorter list was given: nothing plays up there
      break;
    }
    AnimationState& s = states_[i];
    visit(s);
    if (!s.enabled_) mayPlay_ &= ~(std::uint64_t{1} << i);
  }
}

void Animation::play(std::string_view name) {
  AnimationState* target = findAgain(name, "play");
  if (!target) return;
  for (AnimationState& s : states_)
    if (&s != target) s.halt();
  // Must come before start(), which raises enabled_; afterwards a stopped clip would lose the time
  // set on it.
  if (target->enabled_) target->time_ = 0;
  target->start();
  // The other clips were just halted, so the whole mask is replaced. An index of 64 or more has no
  // bit, and shifting that far is undefined; such a list is walked in full anyway.
  mayPlay_ = lastAsked_ < 64 ? std::uint64_t{1} << lastAsked_ : 0;
  target->weight_ = target->targetWeight_ = 1;
  target->fadeRate_ = 0;
  current_ = target->name();
}

void Animation::crossFade(std::string_view name, float fadeLength) {
  AnimationState* target = findAgain(name, "crossFade");
  if (!target) return;
  // NaN and infinity also switch at once; an infinite length would give a fade rate of 0, and the
  // fade would never move.
  const bool instant = !(fadeLength > 0) || !std::isfinite(fadeLength);
  forEachMayPlay([&](AnimationState& s) {
    if (&s == target || !s.enabled_) return;
    if (instant)
      s.halt();
    else
      s.fadeTo(0, fadeLength);
  });
  target->start();
  // Raised after the walk above, which drops the bit of a clip it finds stopped. The other bits
  // stay for the clips still fading out.
  if (lastAsked_ < 64) mayPlay_ |= std::uint64_t{1} << lastAsked_;
  if (instant) {
    target->weight_ = target->targetWeight_ = 1;
    target->fadeRate_ = 0;
  } else {
    // Fades from the present weight, so asking again every frame does not restart the fade. At
    // weight 0.4 with fadeLength 0.5 the rate is 2 per second, and full weight comes after 0.3
    // seconds.
    target->fadeTo(1, fadeLength);
  }
  if (current_ != target->name()) current_ = target->name();
}

void Animation::stop() {
  // The bits in mayPlay_ stay up until the next walk, and current_ keeps its name.
  for (AnimationState& s : states_) s.halt();
}

void Animation::stop(std::string_view name) {
  if (AnimationState* s = find(name, "stop")) s->halt();
}

bool Animation::isPlaying(std::string_view name) const {
  const AnimationState* s = state(name);
  return s && s->enabled();
}

bool Animation::isPlaying() const {
  for (const AnimationState& s : states_)
    if (s.enabled()) return true;
  return false;
}

AnimationState* Animation::state(std::string_view name) {
  for (AnimationState& s : states_)
    if (s.name() == name) return &s;
  return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
  return const_cast<Animation*>(this)->state(name);
}

float Animation::clipLength(std::string_view name) const {
  const AnimationState* s = state(name);
  return s ? s->length() : 0;
}

// Only playing clips move: a stopped one's advance changes nothing.
void Animation::onEngineFrame() {
  const auto dt = static_cast<float>(world().time().deltaTime);
  forEachMayPlay([dt](AnimationState& s) { s.advance(dt); });
}

void Animation::reflect(TypeBuilder<Animation>& t) {
  // The cast picks the stop that takes no name from the two overloads.
  t.field("clips", &Animation::states_).command("stop", static_cast<void (Animation::*)()>(&Animation::stop));
}

// ================================================================================================
// Animator parameters
// ================================================================================================

namespace {

template <class V>
V& slot(AnimatorParameters<V>& p, std::string_view name) {
  // Creates a missing parameter, while read below leaves the map as it is.
  return p.values[name];
}

template <class V>
V read(const AnimatorParameters<V>& p, std::string_view name) {
  auto it = p.values.find(name);
  return it == p.values.end() ? V{} : it->second;
}

}  // namespace

void Animator::setBool(std::string_view name, bool value) { slot(bools_, name) = value; }

bool Animator::getBool(std::string_view name) const { return read(bools_, name); }

bool Animator::acceptable(std::string_view name, float value) {
  // A stored NaN would spoil every later smoothing step, as each one starts from the current
  // value.
  if (std::isfinite(value)) return true;
  std::string path = object().path();
  world().diagnoseOnce("Animator float " + path + "/" + std::string(name),
                       "Animator on " + path + ": parameter \"" + std::string(name) +
                           "\" refused a value that is not a finite number; it keeps its value");
  return false;
}

void Animator::setFloat(std::string_view name, float value) {
  if (acceptable(name, value)) slot(floats_, name) = value;
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  if (!acceptable(name, value)) return;
  // Looked up after the check, so a refused value creates no parameter; a deltaTime of 0 still
  // creates a missing one, at 0.
  float& current = slot(floats_, name);
  if (!(dampTime > 0)) {
    current = value;
    return;
  }
  if (!(deltaTime > 0)) return;
  // With deltaTime equal to dampTime the fraction is about 0.632, taking 0 to 6.32 on the way to
  // 10. Two steps of half that time end at the same value.
  const float fraction = 1 - std::exp(-deltaTime / dampTime);
  const float next = current + (value - current) * fraction;
  // Rounding must not carry the value past its target.
  current = value >= current ? std::min(next, value) : std::max(next, value);
}

float Animator::getFloat(std::string_view name) const { return read(floats_, name); }

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.field("bools", &Animator::bools_).field("floats", &Animator::floats_);
}

// ================================================================================================
// Registration
// ================================================================================================

void registerAnimationComponents(Registry& registry) {
  registry.add<Animation>("Animation");
  registry.add<Animator>("Animator");
}

// Clip players advance as engine components; no system of their own is needed.
void installAnimation(World&) {}

}  // namespace hunt
