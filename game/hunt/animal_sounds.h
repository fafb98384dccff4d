#pragma once
// An animal's calls and footsteps, heard from where it stands (its AudioSource is positional), so a
// player can turn towards an animal that is out of sight. A call now and then, at a random pause
// between callPause.x and callPause.y seconds; a footstep for every `stride` units it walks or runs.
// Silent while the sound switch is off, once the animal's kill flag is up, and (footsteps only) when
// the listener is beyond stepReach.
//
// Not a behaviour of the animal: it changes nothing the hunt decides, and its random pauses come from
// a generator of its own, so the world's random sequence (where animals wander) stays as it was.

#include <random>
#include <vector>

#include "engine/audio.h"
#include "engine/core.h"

namespace game {

class AnimalSounds : public hunt::Component {
 public:
  static constexpr bool kReadsPose = true;  // every frame: the pass fetches its object's transform ahead
  std::vector<hunt::AudioClip> calls;
  hunt::Vec2 callPause{5, 12};  // seconds between calls, least and most
  float callVolume = 1;
  std::vector<hunt::AudioClip> steps;
  float stride = 1.6f;          // units walked between footsteps
  float stepVolume = 0.35f;
  float stepReach = 80;         // footsteps farther than this from the listener are not played

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<AnimalSounds>& t);

 private:
  bool silent() const;
  void call();
  void step();
  float pause();

  hunt::Ref<hunt::AudioSource> source_;
  std::minstd_rand random_;
  double nextCall_ = 0;
  float walked_ = 0;
  hunt::Vec3 last_;
};

}  // namespace game
