#pragma once
// Particle systems that emit on request. Headless nothing is drawn: a system records what it was asked
// to emit, and the window front end reads the same record to draw the particles.

#include "engine/core.h"

namespace hunt {

class ParticleSystem : public Component {
 public:
  float lifetime = 0.2f;  // seconds a particle lives, for the front end

  // Emits `count` particles now; a count below 1 emits nothing.
  void emit(int count);
  // Particles emitted so far, and when the last ones were (scaled time; -1 before any).
  long emitted() const { return emitted_; }
  double lastEmitTime() const { return lastEmitTime_; }

  static void reflect(TypeBuilder<ParticleSystem>& t);

 private:
  long emitted_ = 0;
  double lastEmitTime_ = -1;
};

void registerParticleComponents(Registry& registry);

}  // namespace hunt
