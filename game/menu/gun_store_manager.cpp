/*
 * Runs the gun showroom by turning the selected number into tween calls. onStart resolves the
 * rifle and description objects by name, onFrame replays the row of calls that belongs to GunNo,
 * and play sends one call to a tween on one object. Next and Prev just change the number, so a new
 * selection takes effect when onFrame next runs.
 */
#include "game/menu/gun_store_manager.h"

#include <string>
#include <vector>

#include "engine/widgets.h"
#include "game/common/scene_refs.h"

namespace game {

void GunStoreManager::reflect(hunt::TypeBuilder<GunStoreManager>& t) {
  t.field("GunNo", &GunStoreManager::GunNo)
      .command("Next", &GunStoreManager::Next)
      .command("Prev", &GunStoreManager::Prev)
      .command("BackMenu", &GunStoreManager::BackMenu);
}

void GunStoreManager::onStart() {
  GunNo = 1;
  M24 = findNamed(*this, "M24");
  M24_Semi = findNamed(*this, "M24_Semi");
  Sniper = findNamed(*this, "Sniper");
  Awp = findNamed(*this, "awp");
  Futuristic = findNamed(*this, "futuristic");
  Des1 = findNamed(*this, "M24Des");
  Des2 = findNamed(*this, "M24_SemiDes");
  Des3 = findNamed(*this, "SniperDes");
  Des4 = findNamed(*this, "AwpDes");
  Des5 = findNamed(*this, "FutusDes");
}

// The calls of each selection, in the order they are made (R rifle, D description).
void GunStoreManager::onFrame() {
  constexpr bool R = true, D = false, fwd = true, rev = false;
  // Row 1 drives all ten objects, which settles the whole room for the starting selection. The
  // other rows touch the selected number and its two neighbours, which is enough while GunNo moves
  // one step at a time: Prev from 1 picks row 5, which reverses 4 and 1.
  static const std::vector<Play> kCalls[] = {
      {{R, 5, rev}, {R, 1, fwd}, {R, 2, rev}, {R, 3, rev}, {R, 4, rev},
       {D, 1, fwd}, {D, 2, rev}, {D, 3, rev}, {D, 4, rev}, {D, 5, rev}},
      {{R, 1, rev}, {R, 2, fwd}, {R, 3, rev}, {D, 2, fwd}, {D, 1, rev}, {D, 3, rev}},
      {{R, 2, rev}, {R, 3, fwd}, {R, 4, rev}, {D, 3, fwd}, {D, 2, rev}, {D, 4, rev}},
      {{D, 4, fwd}, {D, 3, rev}, {D, 5, rev}, {R, 5, rev}, {R, 4, fwd}, {R, 3, rev}},
      {{D, 4, rev}, {D, 5, fwd}, {D, 1, rev}, {R, 4, rev}, {R, 5, fwd}, {R, 1, rev}},
  };
  // GunNo is also a reflected field, so it can be set to something Next and Prev would not
  // produce; this keeps the row index inside the table.
  if (GunNo < 1 || GunNo > 5) return;
  for (const Play& call : kCalls[GunNo - 1]) play(call);
}

void GunStoreManager::play(const Play& call) {
  const hunt::Ref<hunt::SceneObject>* rifles[] = {&M24, &M24_Semi, &Sniper, &Awp, &Futuristic};
  const hunt::Ref<hunt::SceneObject>* descriptions[] = {&Des1, &Des2, &Des3, &Des4, &Des5};
  // Call numbers start at 1 and the arrays at 0: {D, 4, fwd} gives i = 3, which is Des4.
  const auto i = static_cast<size_t>(call.number - 1);
  hunt::SceneObject* o = (call.rifle ? rifles : descriptions)[i]->get();
  if (!o) return;  // said once when it was looked up
  hunt::Tween* tween = call.rifle ? static_cast<hunt::Tween*>(o->getComponent<hunt::TweenScale>())
                                  : static_cast<hunt::Tween*>(o->getComponent<hunt::TweenPosition>());
  if (!tween) return reportMissing((call.rifle ? "TweenScale on " : "TweenPosition on ") + o->name());
  tween->play(call.forward);
}

// Wraps at the end of the cycle: 4 gives 5, and 5 gives 1.
void GunStoreManager::Next() { GunNo = GunNo + 1 > 5 ? 1 : GunNo + 1; }

void GunStoreManager::Prev() { GunNo = GunNo - 1 < 1 ? 5 : GunNo - 1; }

void GunStoreManager::BackMenu() { world().loadScene("menu"); }

void GunRotate::onFrame() {
  const auto dt = static_cast<float>(world().time().deltaTime);
  transform().rotate({0, kDegreesPerSecond * dt, 0}, /*selfSpace=*/true);
}

}  // namespace game
