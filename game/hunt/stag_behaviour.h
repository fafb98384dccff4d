#pragma once
// The design every hunted animal shares. It wanders between its region's named target points on the
// navigation mesh, walks (or idles at the target) while the player is far, runs to its target while
// the player is closer, reacts with "getHit" when the player comes very close, and only holds its speed
// at 0 once the kill flag (DeathStag) on its object is up.
//
// The four variants differ only by a StagTable (and whether their reaction can run out), so the
// fields and the step are written once here.
//
// Timers count behaviour steps (frames), not seconds; distances are plain 3D distances.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/animation.h"
#include "game/common/scene_refs.h"
#include "engine/navigation.h"
#include "game/hunt/death_stag.h"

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

// Reaction frames granted each time the player is seen far away.
inline constexpr float kReactionRearm = 16;
// The reaction frames of a new animal, before the player was ever far.
inline constexpr float kFirstReaction = 15;

// The fields and the step every variant shares; a variant gives its table and, when its reaction can
// run out, its reaction frames.
class StagBehaviour : public hunt::Component {
  // The agent, kill flag and clip player as the handles give them, asked of the handles' liveness
  // cells only after the world's tree changed, the agent's handle was set anew or the step started
  // again: the step reads all three every frame, and in a large herd each cell is a cache miss of its
  // own.
  struct Parts {
    hunt::NavigationAgent* agent = nullptr;
    DeathStag* killFlag = nullptr;
    hunt::Animation* animation = nullptr;
    std::uint64_t tree = ~std::uint64_t{0};  // the tree version they were read at; none yet
  };
  // What a step reads comes first, in the order it reads it, so that it touches the first three
  // lines of the component and not all six.
  Parts parts_;
  hunt::Ref<hunt::NavigationAgent> agent;

 public:
  static constexpr bool kReadsPose = true;  // every frame: the pass fetches its object's transform ahead
  int timethink = 0;
  float playerDist = 0;
  float distance = 0;
  bool Death = false;
  hunt::Ref<hunt::SceneObject> targetPosition;
  SceneRef<hunt::SceneObject> Player{"Player"};  // the object tagged "Player", found at start
  std::vector<hunt::Ref<hunt::SceneObject>> Targets;

  // The player, the targets, the kill flag copy and the agent.
  void onStart() override;
  // One behaviour step.
  void onFrame() override;

 protected:
  virtual const StagTable& table() const = 0;
  // Reaction frames left; null for a variant whose reaction never runs out.
  virtual float* reactionFrames() { return nullptr; }

  template <class T>
  static void reflectShared(hunt::TypeBuilder<T>& t) {
    t.field("Death", &T::Death)
        .field("Player", &T::Player)
        .field("Targets", &T::Targets)
        .field("targetPosition", &T::targetPosition)
        .field("timethink", &T::timethink)
        .field("playerDist", &T::playerDist)
        .field("distance", &T::distance)
        .field("agent", &T::agent)
        .field("index", &T::index);
  }

 private:
  friend class StagStep;
  const Parts& parts();

  int index = 0;
  hunt::Ref<DeathStag> killFlag_;
  hunt::Ref<hunt::Animation> animation_;
};

}  // namespace game
