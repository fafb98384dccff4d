#pragma once
// Navigation agents on the walkable ground. The ground is open as far as navigation knows: an agent
// goes straight for its destination over x and z, and while it moves its height follows the highest
// physics ground plane (GroundCollider) under it, or stays as it is where there is none.

#include <string>

#include "engine/core.h"
#include "engine/core/world.h"

namespace hunt {

// Where an agent is headed; unset until data or setDestination gives one.
struct NavDestination {
  Vec3 point;
  bool set = false;
};

// Written as a list of 3 numbers, or null for none.
template <>
struct FieldCodec<NavDestination> {
  static const char* kind() { return "list of 3 numbers or null"; }
  static bool decode(const DataValue& v, NavDestination& out, const RefResolver& r, std::string& error);
  static std::string encode(const NavDestination& d) { return d.set ? formatVec3(d.point) : "none"; }
};

// Moves its object towards its destination, in step 7 of the frame, by the scaled frame time.
// Speed ramps up and down by `acceleration`, braking so that it comes to rest at `stoppingDistance`
// from the destination and never passes it; the object turns about the vertical axis towards its
// motion by at most `angularSpeed` degrees a second. A speed of 0 (or less), or isStopped, means no
// motion at all this frame: the velocity drops to 0 at once.
class NavigationAgent : public EngineComponent {
 public:
  static constexpr bool kReadsPose = true;  // every frame: the pass fetches its object's transform ahead
  float speed = 3.5f;             // top speed, units per second
  float acceleration = 8;         // units per second squared, speeding up and braking
  float angularSpeed = 120;       // degrees per second
  float stoppingDistance = 0;     // comes to rest this far from the destination
  bool isStopped = false;         // holds the agent where it is; the destination is kept

  void setDestination(Vec3 point);
  // The last destination given (the object's own position when none was).
  Vec3 destination() const;
  // Horizontal velocity of the last frame's motion; 0 once the agent has come to rest.
  Vec3 velocity() const { return velocity_; }
  // Horizontal distance to the destination; 0 when there is none.
  float remainingDistance() const;
  // Whether the agent has a destination it has not yet come to rest at.
  bool hasPath() const;

  void onEngineFrame() override;
  static void reflect(TypeBuilder<NavigationAgent>& t);

 private:
  // Distance from the object to the point where it should come to rest.
  float distanceToRest() const;
  float nextSpeed(float restDistance, float dt) const;
  void turnTowards(Vec3 direction, float dt);
  void followGround(Vec3& position) const;

  NavDestination destination_;
  Vec3 velocity_;
};

void registerNavigationComponents(Registry& registry);
void installNavigation(World& world);

}  // namespace hunt
