/*
 * Drives one wolf: it wanders around its starting point, runs at a player who comes within
 * senseRange, and bites at biteRange. onFrame chooses between wander and chase anew each frame,
 * and both move through stepTowards and pick their looping clip through playClip. Damage arrives
 * as a message and leads to die, after which dead_ stops all further behaviour until the object is
 * destroyed.
 */
#include "game/gui_screens/wolf.h"

#include <cmath>

#include "engine/animation.h"
#include "engine/physics.h"
#include "game/common/scene_names.h"

namespace game {

using hunt::Vec3;

namespace {
constexpr double kThinkSeconds = 4;  // a wandering wolf picks a new spot at least this often
constexpr float kArrived = 0.5f;
constexpr float kClipFade = 0.2f;

// Ignores height, so a player on higher ground is sensed and bitten by horizontal distance alone.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

void Wolf::reflect(hunt::TypeBuilder<Wolf>& t) {
  t.field("walkSpeed", &Wolf::walkSpeed)
      .field("runSpeed", &Wolf::runSpeed)
      .field("senseRange", &Wolf::senseRange)
      .field("biteRange", &Wolf::biteRange)
      .field("biteDamage", &Wolf::biteDamage)
      .field("biteInterval", &Wolf::biteInterval)
      .field("health", &Wolf::health)
      .field("wanderRadius", &Wolf::wanderRadius)
      .field("deathTime", &Wolf::deathTime)
      .field("walkClip", &Wolf::walkClip)
      .field("runClip", &Wolf::runClip)
      .field("biteClip", &Wolf::biteClip)
      .field("deathClip", &Wolf::deathClip)
      .field("dead", &Wolf::dead_)
      .message("Damage", &Wolf::Damage);
}

void Wolf::onStart() {
  // The starting position stays the centre of all wandering, so a wolf that has lost the player
  // heads back to this area.
  home_ = transform().position();
  pickWanderTarget();
}

void Wolf::onFrame() {
  if (dead_) return;
  const float dt = static_cast<float>(world().time().deltaTime);
  hunt::SceneObject* player = world().findWithTag(hunt::names::kPlayerTag);
  // The 0 for an absent player is never used as a distance, since the next test asks for the
  // player first.
  const float distance = player ? flatDistance(player->transform().position(), transform().position()) : 0;
  if (player && distance <= senseRange)
    chase(*player, distance, dt);
  else
    wander(dt);
}

void Wolf::wander(float dt) {
  const double now = world().time().time;
  if (now >= nextThink_ || flatDistance(transform().position(), wanderTarget_) < kArrived) pickWanderTarget();
  playClip(walkClip);
  stepTowards(wanderTarget_, walkSpeed, dt);
}

void Wolf::chase(hunt::SceneObject& player, float distance, float dt) {
  const Vec3 target = player.transform().position();
  if (distance > biteRange) {
    playClip(runClip);
    stepTowards(target, runSpeed, dt);
    return;
  }
  stepTowards(target, 0, dt);  // face the player, stay put
  const double now = world().time().time;
  if (now < nextBite_) return;
  // With a biteInterval of 1.5, a bite at 10 s rules out the next until 11.5 s.
  nextBite_ = now + biteInterval;
  if (auto* animation = getComponent<hunt::Animation>()) animation->play(biteClip);
  player.sendMessageUpwards("Damage", biteDamage);
}

// Turns to face the point and moves at most speed * dt towards it over the ground, never past it.
void Wolf::stepTowards(Vec3 point, float speed, float dt) {
  hunt::Transform& t = transform();
  const Vec3 own = t.position();
  Vec3 flat{point.x - own.x, 0, point.z - own.z};
  const float length = flat.length();
  // Directly above or below the point there is no direction to face, and the divisions by length
  // would fail.
  if (length < 1e-4f) return;
  t.setRotation(hunt::Quat::lookRotation(flat / length));
  // At speed 5 and dt 0.02 the step is 0.1, but with 0.06 left it is 0.06, so the wolf stops on
  // the point. Speed 0 gives a pure turn.
  const float step = std::min(length, speed * dt);
  t.setPosition(own + flat / length * step);
}

void Wolf::pickWanderTarget() {
  hunt::Random& random = world().random();
  const float angle = random.range(0.0f, 360.0f) * hunt::kDegToRad;
  const float radius = random.range(0.0f, wanderRadius);
  // An angle of 90 degrees with radius 4 lands 4 units along x from home_. The height stays that
  // of home_, which stepTowards ignores.
  wanderTarget_ = home_ + Vec3{std::sin(angle) * radius, 0, std::cos(angle) * radius};
  nextThink_ = world().time().time + kThinkSeconds;
}

// Loops keep playing; a bite that is still playing is not cut short.
void Wolf::playClip(const std::string& clip) {
  auto* animation = getComponent<hunt::Animation>();
  // Only the clip waits for the bite to end; the caller still moves the wolf.
  if (!animation || animation->isPlaying(biteClip)) return;
  if (!animation->isPlaying(clip)) animation->crossFade(clip, kClipFade);
}

void Wolf::Damage(float damage) {
  // Hits during the deathTime wait are ignored, so the death clip and the delayed destroy are not
  // started twice.
  if (dead_) return;
  health -= damage;
  if (health <= 0) die();
}

void Wolf::die() {
  dead_ = true;
  if (auto* animation = getComponent<hunt::Animation>()) animation->play(deathClip);
  std::vector<hunt::SceneObject*> tree{&object()};
  // The list grows as children are appended, so the loop goes by index; insert may move the
  // storage and invalidate iterators. Colliders at every depth go off, and the body no longer
  // blocks anything while the death clip plays.
  for (size_t i = 0; i < tree.size(); ++i) {
    for (hunt::Collider* c : tree[i]->getComponents<hunt::Collider>()) c->setEnabled(false);
    tree.insert(tree.end(), tree[i]->children().begin(), tree[i]->children().end());
  }
  world().destroy(object(), deathTime);
}

}  // namespace game
