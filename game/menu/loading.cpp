/*
 * Stages the bullet holes of the loading screen and the timed move to the menu, both as routines
 * that suspend between steps instead of blocking the frame.
 */
#include "game/menu/loading.h"

#include <string>

namespace game {

void Loading::reflect(hunt::TypeBuilder<Loading>& t) {
  t.field("bulletHoles", &Loading::bulletHoles)
      .field("mianPanel", &Loading::mianPanel)
      .field("loadingPanel", &Loading::loadingPanel)
      .field("index", &Loading::index)
      .field("count", &Loading::count)
      .field("Timer", &Loading::Timer)
      .field("m", &Loading::m);
}

void Loading::onStart() {
  // Hides the whole list, entries past the sixth included, before Wait starts; hiding later would
  // undo holes already shown.
  for (size_t i = 0; i < bulletHoles.size(); ++i) {
    if (hunt::SceneObject* hole = bulletHoles[i].get())
      hole->setActive(false);
    else
      reportMissing("bulletHoles[" + std::to_string(i) + "]");
  }
  if (bulletHoles.size() < kHoles)
    world().diagnoseOnce("Loading|short|" + object().path(),
                         "Loading on " + object().path() + ": bulletHoles holds " + std::to_string(bulletHoles.size()) +
                             " entries, wants 6; a pass that picks a missing one shows nothing");
  count = 0;
  Timer = 2;
  startRoutine(Wait());
}

// One hole a second; the same hole may come up again, so one to six end up visible.
hunt::Routine Loading::Wait() {
  for (int i = 0; i < kHoles; ++i) {
    const int a = world().random().range(0, kHoles);
    index = a;
    // A short list or an empty reference costs this pass its hole but not its wait, so the routine
    // lasts six seconds whatever the list holds.
    if (static_cast<size_t>(a) < bulletHoles.size())
      if (hunt::SceneObject* hole = bulletHoles[static_cast<size_t>(a)].get()) hole->setActive(true);
    co_await hunt::waitSeconds(1);
    if (i == kHoles - 1) log("hehehehehehehe");
  }
}

hunt::Routine LoadMenu::LoadMen() {
  co_await hunt::waitSeconds(1);
  co_await hunt::waitSeconds(1);
  world().loadScene("menu");
}

}  // namespace game
