#pragma once
// The design every hunted animal shares. It wanders between its region's named target points on the
// navigation mesh, walks (or idles at the target) while the player is far, runs to its target while
// the player is closer, reacts with "getHit" when the player comes very close, and only holds its speed
// at 0 once the kill flag (DeathStag) on its object is up.
//
// The four variants differ only by a StagTable. Their working state lives in each variant's own
// fields, which it hands over as a StagFields view, so the step is written once here.
//
// Timers count behaviour steps (frames), not seconds; distances are plain 3D distances.

#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/navigation.h"

namespace game {

struct StagTable {
  const char* targetPrefix;  // the targets are prefix + "1" to prefix + targetCount
  int targetCount;
  int thinkMin, thinkEnd;  // a new think timer is drawn from [thinkMin, thinkEnd)
  float farBeyond;         // far: playerDist > farBeyond
  float nearBelow;         // near: playerDist < nearBelow; the middle lies strictly between
  float turnRate;          // near-zone turn factor per second of frame time; 0 keeps the heading
  // The snow order: a newly chosen target is headed for at once, and every measured step ends with
  // the destination on the current target, whatever its zone did.
  bool holdsTargetDestination;
};

// The variant's fields the step reads and writes.
struct StagFields {
  hunt::Component& self;
  bool& Death;
  hunt::Ref<hunt::SceneObject>& Player;
  std::vector<hunt::Ref<hunt::SceneObject>>& Targets;
  hunt::Ref<hunt::SceneObject>& targetPosition;
  int& index;
  int& timethink;
  float& playerDist;
  float& distance;
  float* attacktime;  // reaction frames left; null for a variant whose reaction never runs out
  hunt::Ref<hunt::NavigationAgent>& agent;
};

// Reaction frames granted each time the player is seen far away.
inline constexpr float kReactionRearm = 16;
// The reaction frames of a new animal, before the player was ever far.
inline constexpr float kFirstReaction = 15;

// When the behaviour starts: the player, the targets, the kill flag copy and the agent.
void startStag(const StagTable& table, const StagFields& fields);
// One behaviour step, every frame.
void stepStag(const StagTable& table, const StagFields& fields);

// Registers the fields every variant carries; agent and index are private to the variant, so it
// hands their members over.
template <class T>
void reflectStagFields(hunt::TypeBuilder<T>& t, hunt::Ref<hunt::NavigationAgent> T::*agent, int T::*index) {
  t.field("Death", &T::Death)
      .field("Player", &T::Player)
      .field("Targets", &T::Targets)
      .field("targetPosition", &T::targetPosition)
      .field("timethink", &T::timethink)
      .field("playerDist", &T::playerDist)
      .field("distance", &T::distance)
      .field("agent", agent)
      .field("index", index);
}

}  // namespace game
