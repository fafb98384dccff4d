#include "game/rifle/enemy.h"

#include "engine/animation.h"

namespace game {

using hunt::Vec3;

namespace {
constexpr const char* kMyselfRef = "Myself (the object whose Animation plays \"Run\")";
constexpr const char* kEnemyAnimationRef = "Animation on Myself";
}  // namespace

void Enemy::reflect(hunt::TypeBuilder<Enemy>& t) {
  t.field("Myself", &Enemy::Myself)
      .field("Speed", &Enemy::Speed)
      .field("targetPosition", &Enemy::targetPosition)
      .field("timethink", &Enemy::timethink);
}

void Enemy::onStart() { keepRunning(); }

void Enemy::onFrame() {
  keepRunning();
  think();
  turnAndRun();
}

// Every frame again, so the run clip comes back whatever else played on Myself.
void Enemy::keepRunning() {
  hunt::SceneObject* myself = Myself.get();
  if (!myself) return reportMissing(kMyselfRef);
  if (auto* animation = myself->getComponent<hunt::Animation>())
    animation->crossFade("Run", kRunFade);
  else
    reportMissing(kEnemyAnimationRef);
}

// x, then z, then the frames: the order the draws come from the world's generator.
void Enemy::think() {
  if (timethink > 0) {
    --timethink;
    return;
  }
  hunt::Random& random = world().random();
  const int x = random.range(kSquareMin, kSquareEnd);
  const int z = random.range(kSquareMin, kSquareEnd);
  targetPosition = {static_cast<float>(x), 0, static_cast<float>(z)};
  timethink = random.range(kThinkMin, kThinkEnd);
}

void Enemy::turnAndRun() {
  hunt::Transform& t = transform();
  const Vec3 own = t.position();
  targetPosition.y = own.y;
  const auto dt = static_cast<float>(world().time().deltaTime);
  // Standing on the destination gives no direction: the creature keeps its facing.
  const Vec3 towards = (targetPosition - own).normalized();
  if (towards.lengthSquared() > 0)
    t.setRotation(hunt::lerp(t.rotation(), hunt::Quat::lookRotation(towards), dt * kTurnRate));
  t.setPosition(hunt::moveTowards(own, targetPosition, dt * Speed));
}

}  // namespace game
