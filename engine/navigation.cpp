#include "engine/navigation.h"

#include <cmath>
#include <optional>

#include "engine/physics.h"

namespace hunt {

namespace {

Vec3 horizontal(Vec3 v) { return {v.x, 0, v.z}; }

// Closer than this counts as there: float positions never land exactly, and far from the origin a
// step of a few float units is all they can do, so the tolerance grows with the coordinates.
float arrivalTolerance(Vec3 p) { return 1e-4f + 1e-6f * std::fmax(std::fabs(p.x), std::fabs(p.z)); }

// Bad tuning numbers (negative, not a number) read as 0 so that they stop motion instead of
// reversing it.
float nonNegative(float v) { return v > 0 ? v : 0; }

}  // namespace

bool FieldCodec<NavDestination>::decode(const DataValue& v, NavDestination& out, const RefResolver& r,
                                        std::string& error) {
  if (v.isNull()) return out = {}, true;
  Vec3 point;
  if (!FieldCodec<Vec3>::decode(v, point, r, error)) return false;
  out = {point, true};
  return true;
}

void NavigationAgent::setDestination(Vec3 point) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
    std::string path = object().path();
    world().diagnoseOnce("NavMeshAgent destination " + path,
                         "NavMeshAgent on " + path + ": refused a destination that is not a finite point");
    return;
  }
  destination_ = {point, true};
}

Vec3 NavigationAgent::destination() const {
  return destination_.set ? destination_.point : transform().position();
}

float NavigationAgent::remainingDistance() const {
  if (!destination_.set) return 0;
  return horizontal(destination_.point - transform().position()).length();
}

float NavigationAgent::distanceToRest() const {
  return nonNegative(remainingDistance() - nonNegative(stoppingDistance));
}

bool NavigationAgent::hasPath() const {
  return destination_.set &&
         (distanceToRest() > arrivalTolerance(transform().position()) || velocity_.lengthSquared() > 0);
}

// Accelerates towards the top speed but never beyond the speed from which braking at `acceleration`
// still comes to rest within restDistance (v^2 = 2 a d).
float NavigationAgent::nextSpeed(float restDistance, float dt) const {
  const float accel = nonNegative(acceleration);
  const float braking = std::sqrt(2 * accel * restDistance);
  const float wanted = std::fmin(nonNegative(speed), braking);
  return moveTowards(velocity_.length(), wanted, accel * dt);
}

void NavigationAgent::turnTowards(Vec3 direction, float dt) {
  const Vec3 facing = horizontal(transform().forward());
  const float current = std::atan2(facing.x, facing.z) * kRadToDeg;
  const float wanted = std::atan2(direction.x, direction.z) * kRadToDeg;
  const float gap = std::remainder(wanted - current, 360.0f);
  const float maxTurn = nonNegative(angularSpeed) * dt;
  const float turn = clamp(gap, -maxTurn, maxTurn);
  if (turn != 0) transform().setRotation(Quat::angleAxis(turn, Vec3::up()) * transform().rotation());
}

// Without a physics ground under it the height stays as it is. Ground planes up to a small step above
// the agent count as under it, so an agent that sank a little comes back up; higher ones are overhead.
void NavigationAgent::followGround(Vec3& position) const {
  constexpr float kStepHeight = 0.5f;
  const auto* physics = world().system<PhysicsWorld>();
  if (!physics) return;
  if (std::optional<float> ground = physics->groundHeightBelow(position + Vec3::up() * kStepHeight))
    position.y = *ground;
}

void NavigationAgent::onEngineFrame() {
  const auto dt = static_cast<float>(world().time().deltaTime);
  if (!(dt > 0)) return;
  if (!(speed > 0) || isStopped || !destination_.set) {
    velocity_ = {};
    return;
  }
  Vec3 position = transform().position();
  const Vec3 toDestination = horizontal(destination_.point - position);
  const float distance = toDestination.length();
  const float stop = nonNegative(stoppingDistance);
  const float restDistance = nonNegative(distance - stop);
  const float tolerance = arrivalTolerance(position);
  const bool atRest = distance <= tolerance || (restDistance <= tolerance && stop - distance <= tolerance);
  if (atRest) {
    velocity_ = {};
    return;
  }
  // Outside the stopping distance it may go as far as the rest point; well inside it (the
  // destination moved closer) it brakes and may go as far as the destination itself.
  const bool approaching = restDistance > tolerance;
  const float limit = approaching ? restDistance : distance;
  const float newSpeed =
      approaching ? nextSpeed(restDistance, dt) : moveTowards(velocity_.length(), 0, nonNegative(acceleration) * dt);
  if (newSpeed <= 0) {
    velocity_ = {};
    return;
  }
  const Vec3 direction = toDestination / distance;
  const float step = newSpeed * dt;
  if (step >= limit) {
    const bool atDestination = !approaching || stop == 0;
    position = atDestination ? Vec3{destination_.point.x, position.y, destination_.point.z}
                             : position + direction * limit;
    velocity_ = {};
  } else {
    position += direction * step;
    velocity_ = direction * newSpeed;
  }
  followGround(position);
  transform().setPosition(position);
  turnTowards(direction, dt);
}

void NavigationAgent::reflect(TypeBuilder<NavigationAgent>& t) {
  t.field("speed", &NavigationAgent::speed)
      .field("acceleration", &NavigationAgent::acceleration)
      .field("angularSpeed", &NavigationAgent::angularSpeed)
      .field("stoppingDistance", &NavigationAgent::stoppingDistance)
      .field("isStopped", &NavigationAgent::isStopped)
      .field("destination", &NavigationAgent::destination_);
}

void registerNavigationComponents(Registry& registry) { registry.add<NavigationAgent>("NavMeshAgent"); }

// Agents advance as engine components; no system of their own is needed.
void installNavigation(World&) {}

}  // namespace hunt
