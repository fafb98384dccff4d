/*
 * Glides the menu camera towards one region's point while turning it about that region's target
 * and keeping it faced there. The region shown is the menu manager's SwapeLevels, 1 to 4: the
 * commands change only that number, and the next frame reads it and heads for the new stop. The
 * points and targets come from the scene's fields, some replaced by name lookups at start.
 */
#include "game/menu/cam_rotate.h"

#include <algorithm>

#include "game/common/scene_refs.h"
#include "game/menu/menu_manager.h"

namespace game {

void CamRotate::reflect(hunt::TypeBuilder<CamRotate>& t) {
  t.field("target1", &CamRotate::target1)
      .field("target2", &CamRotate::target2)
      .field("target3", &CamRotate::target3)
      .field("target4", &CamRotate::target4)
      .field("DesertPos", &CamRotate::DesertPos)
      .field("MountainPos", &CamRotate::MountainPos)
      .field("SnowPos", &CamRotate::SnowPos)
      .field("JunglePos", &CamRotate::JunglePos)
      .field("Speed", &CamRotate::Speed)
      .field("smooth", &CamRotate::smooth)
      .field("Swape", &CamRotate::Swape)
      .command("SwapeCamPos", &CamRotate::SwapeCamPos)
      .command("NextLevel", &CamRotate::NextLevel)
      .command("PrevLevel", &CamRotate::PrevLevel)
      .command("Jungle", &CamRotate::Jungle)
      .command("Desert", &CamRotate::Desert)
      .command("Mountain", &CamRotate::Mountain)
      .command("Snow", &CamRotate::Snow);
}

// Speed is set here whatever the scene gave. Swape is a copy taken once; the frames read the
// manager's own number.
void CamRotate::onStart() {
  Speed = 5.1f;
  if (MenuManager* m = menu()) Swape = m->SwapeLevels;
  take(target2, "CamP3");
  take(target3, "CamP2");
  take(JunglePos, "JunglePos");
  hunt::World& w = world();
  if (hunt::SceneObject* desert = w.findByNameIncludingInactive("DesertPos"))
    DesertPos = desert;
  else if (hunt::SceneObject* mountain = w.findByNameIncludingInactive("MountainPos"))
    MountainPos = mountain;
  // The first view faces target1 whichever region is selected; the first frame with a complete
  // stop turns the camera to its own target.
  if (hunt::SceneObject* look = target1.get())
    transform().lookAt(look->transform().position());
  else
    reportMissing("target1");
}

void CamRotate::onFrame() {
  MenuManager* m = menu();
  if (!m) return;
  struct Stop {
    const hunt::Ref<hunt::SceneObject>* point;
    const char* pointName;
    const hunt::Ref<hunt::SceneObject>* target;
    const char* targetName;
  };
  // The order is the region numbering, since SwapeLevels - 1 is the index: 2 picks DesertPos with
  // target1.
  const Stop stops[] = {{&JunglePos, "JunglePos", &target3, "target3"},
                        {&DesertPos, "DesertPos", &target1, "target1"},
                        {&MountainPos, "MountainPos", &target2, "target2"},
                        {&SnowPos, "SnowPos", &target4, "target4"}};
  // NextLevel and PrevLevel do not wrap, so the number can leave 1 to 4; the camera then holds
  // still and the array is not read out of bounds.
  if (m->SwapeLevels < 1 || m->SwapeLevels > 4) return;
  const Stop& stop = stops[m->SwapeLevels - 1];
  hunt::SceneObject* point = stop.point->get();
  hunt::SceneObject* target = stop.target->get();
  if (!point) return reportMissing(stop.pointName);
  if (!target) return reportMissing(stop.targetName);

  hunt::Transform& t = transform();
  const auto dt = static_cast<float>(world().time().deltaTime);
  // Covers a share of the remaining way: with smooth 2 and a 0.02 s frame, 4 percent. The clamp
  // makes a long frame stop at the point instead of overshooting.
  t.setPosition(hunt::lerp(t.position(), point->transform().position(), std::clamp(dt * smooth, 0.0f, 1.0f)));
  const hunt::Vec3 centre = target->transform().position();
  t.rotateAround(centre, hunt::Vec3::up(), Speed * dt);
  // Comes last because both the glide and the turn have moved the camera.
  t.lookAt(centre);
}

// Steps round the four regions: 3 gives 4, and 4 gives 1.
void CamRotate::SwapeCamPos() {
  if (MenuManager* m = menu()) m->SwapeLevels = m->SwapeLevels + 1 == 5 ? 1 : m->SwapeLevels + 1;
}
void CamRotate::NextLevel() {
  if (MenuManager* m = menu()) ++m->SwapeLevels;
}
void CamRotate::PrevLevel() {
  if (MenuManager* m = menu()) --m->SwapeLevels;
}
void CamRotate::Jungle() {
  if (MenuManager* m = menu()) m->SwapeLevels = 1;
}
void CamRotate::Desert() {
  if (MenuManager* m = menu()) m->SwapeLevels = 2;
}
void CamRotate::Mountain() {
  if (MenuManager* m = menu()) m->SwapeLevels = 3;
}
void CamRotate::Snow() {
  if (MenuManager* m = menu()) m->SwapeLevels = 4;
}

// Found again only when the one held is gone, so a frame costs no search.
MenuManager* CamRotate::menu() {
  if (!menu_) {
    hunt::SceneObject* holder = world().findByNameIncludingInactive("MenuManager");
    menu_ = holder ? holder->getComponent<MenuManager>() : nullptr;
    if (!menu_) reportMissing("MenuManager on the object named \"MenuManager\"");
  }
  return menu_.get();
}

// Replaces the field only when the name is found, so a failed lookup keeps the scene's own
// setting.
void CamRotate::take(hunt::Ref<hunt::SceneObject>& field, const char* name) {
  if (auto found = findNamed(*this, name)) field = found.ref();
}

}  // namespace game
