#include "game/hunt/stag_behaviour.h"

#include "engine/animation.h"
#include "game/common/scene_refs.h"
#include "game/hunt/death_stag.h"
#include "game/common/scene_names.h"

namespace game {

using hunt::SceneObject;
using hunt::Vec3;

namespace {

constexpr const char* kTargetRef = "targetPosition (the current target)";
constexpr const char* kKillFlagRef = "DeathStag on its own object";
constexpr const char* kAgentRef = "NavMeshAgent on its own object";
constexpr const char* kStagAnimationRef = "Animation on its own object";

// Closer than this to its target, the animal stands there.
constexpr float kAtTarget = 2;
constexpr float kWalkSpeed = 2;
constexpr float kRunSpeed = 5;
constexpr float kFade = 0.8f;
constexpr float kRunFade = 1.0f;

}  // namespace

// One behaviour step of one animal.
class StagStep {
 public:
  StagStep(const StagTable& table, StagBehaviour& f)
      : table_(table), f_(f), parts_(f.parts()), attacktime_(f.reactionFrames()) {}

  void run() {
    if (readKillFlag()) return setSpeed(0);  // dead: nothing else, ever
    if (f_.timethink <= 0) return chooseTarget();
    --f_.timethink;
    SceneObject* player = resolve(f_, f_.Player);
    SceneObject* target = f_.targetPosition.get();
    if (!player) return;
    if (!target) return f_.reportMissing(kTargetRef);
    const Vec3 own = f_.transform().position();
    const Vec3 playerAt = player->transform().position();
    target_ = target->transform().position();
    f_.playerDist = hunt::distance(playerAt, own);
    f_.distance = hunt::distance(target_, own);
    actByZone(own, playerAt);
    if (table_.holdsTargetDestination) sendTo(target_);
  }

 private:
  bool readKillFlag() {
    const DeathStag* flag = parts_.killFlag;
    if (!flag) f_.reportMissing(kKillFlagRef);
    f_.Death = flag && flag->Death;
    return f_.Death;
  }

  // The same target may come again; nothing moves in this step (but the snow order heads for it).
  void chooseTarget() {
    hunt::Random& random = f_.world().random();
    f_.timethink = random.range(table_.thinkMin, table_.thinkEnd);
    f_.index = random.range(0, static_cast<int>(f_.Targets.size()));
    const bool inList = f_.index < static_cast<int>(f_.Targets.size());
    f_.targetPosition = inList ? f_.Targets[static_cast<size_t>(f_.index)] : nullptr;
    if (!table_.holdsTargetDestination) return;
    if (SceneObject* target = f_.targetPosition.get())
      sendTo(target->transform().position());
    else
      f_.reportMissing(kTargetRef);
  }

  // All comparisons are strict: a player exactly on a zone boundary gets no zone action.
  void actByZone(Vec3 own, Vec3 playerAt) {
    const float d = f_.playerDist;
    if (d > table_.farBeyond) {
      if (attacktime_) *attacktime_ = kReactionRearm;
      atTarget() ? idle(own) : walk();
    } else if (d > table_.nearBelow && d < table_.farBeyond) {
      atTarget() ? idle(own) : flee();
    } else if (d < table_.nearBelow) {
      if (attacktime_ && *attacktime_ <= 0) return flee();  // also when standing at the target
      if (attacktime_) --*attacktime_;
      react(own, playerAt);
    }
  }

  bool atTarget() const { return f_.distance < kAtTarget; }

  void idle(Vec3 own) {
    crossFade("idle1", kFade);
    setSpeed(0);
    sendTo(own);
  }
  void walk() {
    crossFade("walk", kFade);
    setSpeed(kWalkSpeed);
    sendTo(target_);
  }
  // A disturbed animal runs to its wander target, not away from the player.
  void flee() {
    crossFade("run", kRunFade);
    setSpeed(kRunSpeed);
    sendTo(target_);
  }
  void react(Vec3 own, Vec3 playerAt) {
    crossFade("getHit", kFade);
    setSpeed(0);
    if (table_.turnRate > 0) turnTowards(playerAt - own);
  }

  void turnTowards(Vec3 towardsPlayer) {
    if (towardsPlayer.lengthSquared() == 0) return;  // no direction to face
    hunt::Transform& t = f_.transform();
    const auto factor = table_.turnRate * static_cast<float>(f_.world().time().deltaTime);
    t.setRotation(hunt::slerp(t.rotation(), hunt::Quat::lookRotation(towardsPlayer.normalized()), factor));
  }

  void crossFade(const char* clip, float seconds) {
    if (hunt::Animation* animation = parts_.animation)
      animation->crossFade(clip, seconds);
    else
      f_.reportMissing(kStagAnimationRef);
  }
  void setSpeed(float speed) {
    if (hunt::NavigationAgent* agent = parts_.agent)
      agent->speed = speed;
    else
      f_.reportMissing(kAgentRef);
  }
  void sendTo(Vec3 point) {
    if (hunt::NavigationAgent* agent = parts_.agent)
      agent->setDestination(point);
    else
      f_.reportMissing(kAgentRef);
  }

  const StagTable& table_;
  StagBehaviour& f_;
  const StagBehaviour::Parts& parts_;
  float* attacktime_;
  Vec3 target_;
};

void StagBehaviour::onStart() {
  Player = findTagged(*this, hunt::names::kPlayerTag);
  Targets.clear();
  for (int i = 1; i <= table().targetCount; ++i) Targets.push_back(findNamed(*this, table().targetPrefix + std::to_string(i)));
  Death = false;
  agent = getComponent<hunt::NavigationAgent>();
  // Looked up once: the step runs every frame for every animal.
  killFlag_ = getComponent<DeathStag>();
  animation_ = getComponent<hunt::Animation>();
  parts_ = {};
}

// Nothing can be destroyed without moving the tree version, so a target seen alive at this version
// is alive still if its handle still names it. Only the agent's handle is a field that data or a
// script may set; the other two change only at start, which reads them all again.
const StagBehaviour::Parts& StagBehaviour::parts() {
  const std::uint64_t tree = world().treeVersion();
  if (tree != parts_.tree || agent.givenTarget() != parts_.agent)
    parts_ = {agent.get(), killFlag_.get(), animation_.get(), tree};
  return parts_;
}

void StagBehaviour::onFrame() { StagStep(table(), *this).run(); }

}  // namespace game
