#pragma once
// The main build's own scene files in a test world, with a stand-in hunt scene: tests of the menu,
// the showroom and the screens around them play the scenes that ship, not copies of them.

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/game.h"
#include "game/menu/menu_manager.h"
#include "game/progress/game_master.h"
#include "tests/support/files.h"
#include "tests/support/test_world.h"

namespace game::testing {

inline std::string shippedScene(const std::string& name) {
  const std::string path = std::string(HUNT_ASSETS_DIR) + "/scenes/main/" + name + ".json";
  if (!std::ifstream(path)) throw std::runtime_error("no shipped scene " + name);
  return hunt::testing::readFile(path);
}

struct ShippedBuild {
  hunt::testing::TestWorld t;

  ShippedBuild() {
    registerGameComponents(t.registry);
    t.addScene("Splash", shippedScene("Splash"));
    t.addScene("menu", shippedScene("menu"));
    t.addScene("PlayGame", R"({"objects": [{"name": "Hunt stand-in"}]})");
    t.addScene("GunStore", shippedScene("GunStore"));
    t.addScene("Settings", shippedScene("Settings"));
    t.addScene("LoadingScreen", shippedScene("LoadingScreen"));
  }
  // Starts on the splash (which brings the ad controller) and goes straight to `scene`; `beforeScene`
  // sets up the run (as an earlier hunt would have left it) before that scene loads.
  void startOn(const std::string& scene, const std::function<void(hunt::World&)>& beforeScene = nullptr) {
    t.startOrThrow("the splash does not load");
    if (beforeScene) beforeScene(*t.world);
    if (scene != "Splash" && !t.world->loadSceneNow(scene)) throw std::runtime_error("scene " + scene + " does not load");
    t.logLines.clear();
  }
  hunt::SceneObject& named(const std::string& name) {
    hunt::SceneObject* o = t.world->findByNameIncludingInactive(name);
    if (!o) throw std::runtime_error("the shipped scene has no object named " + name);
    return *o;
  }
  template <class T>
  T& on(const std::string& name) {
    T* c = named(name).getComponent<T>();
    if (!c) throw std::runtime_error(name + " lacks the component under test");
    return *c;
  }
  bool shown(const std::string& name) { return named(name).activeInHierarchy(); }
  bool activeSelf(const std::string& name) { return named(name).activeSelf(); }
  // Clicks the button on the first object of that name, as a player would; false when not clickable.
  bool click(const std::string& name) { return on<hunt::Button>(name).click(); }
  void run(hunt::Component& c, const std::string& command) {
    const hunt::CommandInfo* info = c.type()->command(command);
    if (!info) throw std::runtime_error(c.typeName() + " has no command " + command);
    info->run(c);
  }
};

}  // namespace game::testing
