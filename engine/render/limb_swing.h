#pragma once
// A simple procedural gait: the object (a leg, a body) swings or bobs in step with how fast its root
// object moves over the ground, so an animal walks when it walks, runs when it runs and stands still
// when it stops. No clip data needed.
//
//   {"name": "LegFL", "components": [{"type": "LimbSwing", "fields": {"angle": 30, "stride": 1.2}}]}
//   {"name": "LegFR", "components": [{"type": "LimbSwing", "fields": {"angle": 30, "stride": 1.2, "phase": 180}}]}
//   {"name": "Body",  "components": [{"type": "LimbSwing", "fields": {"bob": 0.04, "angle": 0, "stride": 1.2}}]}

#include <cstdint>

#include "engine/core.h"

namespace hunt {

class LimbSwing : public EngineComponent {
 public:
  // Only seen, never read by the game: a world that nobody draws leaves the limbs at rest, and with
  // thousands of animals not even visiting five limbs each a frame counts.
  static constexpr bool kOnlyShows = true;

  float angle = 25;    // degrees each way about the object's x axis at full swing
  float bob = 0;       // metres up and down, twice a stride
  float stride = 1;    // metres the root travels per full swing
  float phase = 0;     // degrees; 180 for the opposite leg

  // Where the swing stands, in cycles; advances with the distance the root moves.
  double cycles() const { return cycles_; }

  void onCreate() override;
  void onEngineFrame() override;
  static void reflect(TypeBuilder<LimbSwing>& t);

 private:
  SceneObject& root();

  SceneObject* root_ = nullptr;    // the object whose travel drives the swing
  std::uint64_t rootHierarchy_ = 0;  // this transform's hierarchyVersion() when root_ was found
  Quat restRotation_;
  Vec3 restPosition_;
  Vec3 lastRootPosition_;
  double cycles_ = 0;
  float amount_ = 0;  // 0 standing .. 1 moving; eases the swing in and out
  bool atRest_ = false;  // the rest pose is applied and nothing moves
};

}  // namespace hunt
