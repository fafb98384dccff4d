/*
 * Keeps a running emission total and last emission time for each component.
 */
#include "engine/particles.h"

namespace hunt {

void ParticleSystem::emit(int count) {
  // Without this, zero would still restamp the time and a negative count would lower the total.
  if (count < 1) return;
  emitted_ += count;
  lastEmitTime_ = world().time().time;
}

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) { t.field("lifetime", &ParticleSystem::lifetime); }

void registerParticleComponents(Registry& registry) { registry.add<ParticleSystem>("ParticleSystem"); }

}  // namespace hunt
