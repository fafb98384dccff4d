/*
 * Plays an animal's calls by the clock and its footsteps by distance covered. Starting up finds
 * the audio source, seeds a private generator from the position and schedules the first call; each
 * frame then adds the horizontal movement and lets call() or step() play a random clip when due.
 * Both draw from that one generator, so footsteps can shift later calls.
 */
#include "game/hunt/animal_sounds.h"

#include <cmath>
#include <cstring>

#include "engine/camera.h"
#include "game/hunt/death_stag.h"
#include "game/progress/pref_keys.h"

namespace game {

void AnimalSounds::reflect(hunt::TypeBuilder<AnimalSounds>& t) {
  t.field("calls", &AnimalSounds::calls)
      .field("callPause", &AnimalSounds::callPause)
      .field("callVolume", &AnimalSounds::callVolume)
      .field("steps", &AnimalSounds::steps)
      .field("stride", &AnimalSounds::stride)
      .field("stepVolume", &AnimalSounds::stepVolume)
      .field("stepReach", &AnimalSounds::stepReach);
}

void AnimalSounds::onStart() {
  source_ = getComponent<hunt::AudioSource>();
  last_ = transform().position();
  // Seeded from where the animal starts: each animal calls on its own rhythm,
  // the same in every run of a seed, and the world's own generator is not drawn from.
  std::uint32_t bits[2];
  std::memcpy(&bits[0], &last_.x, sizeof bits[0]);
  std::memcpy(&bits[1], &last_.z, sizeof bits[1]);
  random_.seed(bits[0] * 2654435761u ^ bits[1]);
  // The first call comes soon, so a hunt starts with animals to be heard.
  nextCall_ = world().time().time + pause() * 0.4;
}

bool AnimalSounds::silent() const {
  if (!prefkeys::soundOn(world().prefs())) return true;
  const DeathStag* flag = getComponent<DeathStag>();
  return flag && flag->Death;
}

float AnimalSounds::pause() {
  // The bounds are put in order because the distribution needs the lower one first, so callPause
  // works either way round.
  std::uniform_real_distribution<float> between(std::min(callPause.x, callPause.y), std::max(callPause.x, callPause.y));
  return std::max(0.5f, between(random_));
}

void AnimalSounds::onFrame() {
  hunt::Vec3 now = transform().position();
  hunt::Vec3 moved = now - last_;
  last_ = now;
  // Counted before the silence check, so distance keeps adding up while the animal is muted.
  walked_ += std::sqrt(moved.x * moved.x + moved.z * moved.z);
  if (silent()) return;
  if (world().time().time >= nextCall_) {
    nextCall_ = world().time().time + pause();
    call();
  }
  if (stride > 0 && walked_ >= stride) {
    // Only the remainder is kept: with stride 1.6, a walked 5.0 leaves 0.2 and plays one footstep,
    // so a long jump or a muted spell causes no burst.
    walked_ = std::fmod(walked_, stride);
    step();
  }
}

void AnimalSounds::call() {
  hunt::AudioSource* source = source_.get();
  if (calls.empty() || !source) return;
  // The empty check above keeps size() - 1 from wrapping.
  std::uniform_int_distribution<size_t> pick(0, calls.size() - 1);
  source->playOneShot(calls[pick(random_)], callVolume);
}

void AnimalSounds::step() {
  hunt::AudioSource* source = source_.get();
  if (steps.empty() || !source) return;
  // Without a main camera the reach is not tested and the step plays.
  if (const hunt::Camera* listener = hunt::Camera::main(world()))
    if ((listener->transform().position() - transform().position()).length() > stepReach) return;
  std::uniform_int_distribution<size_t> pick(0, steps.size() - 1);
  source->playOneShot(steps[pick(random_)], stepVolume);
}

}  // namespace game
