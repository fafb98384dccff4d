/*
 * Casts the bullets of a shot and handles the ejected casing. The message "fire" runs fireOne once
 * per projectile; that casts a ray, pushes and damages what it meets, and asks impactFor which
 * effect to leave. leaveImpact then sets the effect upright on the surface. The shell component
 * stands apart and shares no state with the firer.
 */
#include "game/shooter_kit/raycastfire.h"

#include "game/progress/pref_keys.h"

#include <cmath>

namespace game {

using hunt::Quat;
using hunt::Vec3;

namespace {

// The rotation that turns the up axis onto `normal`.
Quat upAlong(Vec3 normal) {
  const Vec3 n = normal.normalized();
  const float c = hunt::dot(Vec3::up(), n);
  // For parallel and opposite vectors the cross product shrinks to nothing and gives no axis, so
  // both are settled apart; for the opposite one a half turn about a horizontal axis does. A wall
  // normal of (1, 0, 0) goes on to a 90 degree turn about (0, 0, -1).
  if (c > 0.9999f) return Quat::identity();
  if (c < -0.9999f) return Quat::angleAxis(180, Vec3::right());
  return Quat::angleAxis(std::acos(c) * hunt::kRadToDeg, hunt::cross(Vec3::up(), n).normalized());
}

}  // namespace

void raycastfire::reflect(hunt::TypeBuilder<raycastfire>& t) {
  t.field("force", &raycastfire::force)
      .field("damage", &raycastfire::damage)
      .field("range", &raycastfire::range)
      .field("mask", &raycastfire::mask)
      .field("projectilecount", &raycastfire::projectilecount)
      .field("inaccuracy", &raycastfire::inaccuracy)
      .field("impactnormal", &raycastfire::impactnormal)
      .field("impactconcrete", &raycastfire::impactconcrete)
      .field("impactmetal", &raycastfire::impactmetal)
      .field("impactwood", &raycastfire::impactwood)
      .field("impactwater", &raycastfire::impactwater)
      .field("impactglass", &raycastfire::impactglass)
      .field("impactblood", &raycastfire::impactblood)
      .message("fire", &raycastfire::fire);
}

void raycastfire::fire() {
  // Damage is not shared out among the rays: with 8 projectiles and damage 50, a target that takes
  // them all is sent 400.
  for (int i = 0; i < projectilecount; ++i) fireOne();
}

// Tags match exactly, case included. The result points at a member, so it is good only as long as
// this component, and the template name behind it may be empty.
const std::string* raycastfire::impactFor(const std::string& tag) const {
  const std::pair<const char*, const std::string*> table[] = {
      {"Untagged", &impactnormal}, {"concrete", &impactconcrete}, {"metal", &impactmetal}, {"wood", &impactwood},
      {"water", &impactwater},     {"glass", &impactglass},       {"enemy", &impactblood}};
  for (const auto& [name, templ] : table)
    if (tag == name) return templ;
  return nullptr;
}

void raycastfire::fireOne() {
  const hunt::Transform& t = transform();
  const Vec3 f = t.forward(), u = t.up(), r = t.right();
  hunt::Random& random = world().random();
  const float a = random.range(-inaccuracy, inaccuracy);
  const float b = random.range(-inaccuracy, inaccuracy);
  // The offsets act as slopes against the unit forward: with inaccuracy 0.1 a ray strays up to 1
  // unit along each axis at a distance of 10.
  const Vec3 d = f + u * a + r * b;
  const hunt::PhysicsWorld* physics = world().system<hunt::PhysicsWorld>();
  if (!physics) return reportMissing("physics world");
  std::optional<hunt::RaycastHit> hit = physics->raycast(t.position(), d, range, mask);
  if (!hit) return;
  // Handles: the "Damage" receivers may destroy what was hit.
  hunt::Ref<hunt::SceneObject> struck = hit->object ? hit->object : &hit->collider->object();
  // Pushed before the message goes out, since a receiver may remove the body. The push follows the
  // firer's forward, not the strayed ray.
  if (hunt::Rigidbody* body = hit->rigidbody) body->addForce(f * force);
  struck->sendMessageUpwards("Damage", damage);
  if (hunt::SceneObject* on = struck.get()) {
    const std::string* templ = impactFor(on->tag());
    if (templ && !templ->empty()) leaveImpact(*hit, *on, *templ);
  }
}

void raycastfire::leaveImpact(const hunt::RaycastHit& hit, hunt::SceneObject& on, const std::string& templ) {
  hunt::SceneObject* effect = world().instantiate(templ, hit.point, upAlong(hit.normal));
  if (!effect) return;
  const int turn = world().random().range(-90, 90);
  // Multiplied on the right, the random turn is about the effect's own up axis, so it stays
  // aligned with the normal while repeated hits look different.
  effect->transform().setLocalRotation(effect->transform().localRotation() *
                                       Quat::angleAxis(static_cast<float>(turn), Vec3::up()));
  effect->setParent(&on, true);
}

// --- Shell casing --------------------------------------------------------------------------------

void shell::reflect(hunt::TypeBuilder<shell>& t) {
  t.field("waitTime", &shell::waitTime)
      .field("myAudioSource", &shell::myAudioSource)
      .field("shellsounds", &shell::shellsounds);
}

void shell::onStart() { world().destroy(object(), waitTime); }

void shell::onCollision(const hunt::Collision&) {
  hunt::AudioSource* source = myAudioSource.get();
  if (!source) return reportMissing("myAudioSource");
  if (source->isPlaying() || shellsounds.empty()) return;
  // The upper bound is the list size, so the index below counts on the integer draw excluding it.
  const int pick = world().random().range(0, static_cast<int>(shellsounds.size()));
  source->clip = shellsounds[static_cast<size_t>(pick)];
  prefkeys::followSoundSwitch(*source, world().prefs());
  source->play();
}

}  // namespace game
