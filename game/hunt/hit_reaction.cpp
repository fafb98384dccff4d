#include "game/hunt/hit_reaction.h"

#include "engine/render/pose_motion.h"
#include "game/hunt/death_stag.h"

namespace game {

void HitReaction::reflect(hunt::TypeBuilder<HitReaction>& t) {
  reflectReceiver(t);
  // The last hit is the run's, not the scene's: the marker of a hit just before a scene load still shows.
  t.field("head", &HitReaction::head)
      .field("puff", &HitReaction::puff)
      .staticField("lastHitTime", &HitMarks::time)
      .staticField("lastHitHead", &HitMarks::head)
      .staticField("hits", &HitMarks::hits);
}

void HitReaction::onHit(const hunt::RaycastHit& hit, hunt::Bullet& bullet) {
  HitMarks& marks = world().runState().get<HitMarks>();
  marks.time = world().time().unscaledTime;
  marks.head = head;
  ++marks.hits;
  if (!puff.empty()) world().instantiate(puff, hit.point, hunt::Quat{});
  hunt::SceneObject* root = RootObject.get();
  if (!root) return;
  auto* fall = root->getComponentInChildren<hunt::FallOver>();
  if (fall && fall->started()) return;  // a falling body does not stand up to flinch
  if (auto* flinch = root->getComponentInChildren<hunt::Flinch>()) flinch->play(bullet.forward());
}

void HitReaction::onFrame() {
  if (fell_) return;
  const DeathStag* flag = killFlag();
  if (!flag || !flag->Death) return;
  fell_ = true;
  hunt::SceneObject* root = RootObject.get();
  if (auto* fall = root ? root->getComponentInChildren<hunt::FallOver>() : nullptr) fall->play();
}

// Asking the object for its flag by type every frame walked all of an animal's components, in every
// animal: the lookup is made again only once a component or an object came or went.
const DeathStag* HitReaction::killFlag() {
  const std::uint64_t tree = world().treeVersion();
  if (flagLookedUp_ != tree) {
    flag_ = getComponent<DeathStag>();
    flagLookedUp_ = tree;
  }
  return flag_;
}

}  // namespace game
