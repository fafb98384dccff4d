#pragma once
// The splash and loading screens. Loading makes six bullet holes appear one a second, at random among
// its prepared hole objects, and leaves moving on to the splash's ad hook. LoadMenu holds its screen
// for two seconds of game time and then loads "menu".

#include <vector>

#include "engine/core.h"

namespace game {

class Loading : public hunt::Component {
 public:
  static constexpr int kHoles = 6;

  std::vector<hunt::Ref<hunt::SceneObject>> bulletHoles;  // entries 0-5 are used
  hunt::Ref<hunt::SceneObject> mianPanel;
  hunt::Ref<hunt::SceneObject> loadingPanel;

  void onStart() override;
  static void reflect(hunt::TypeBuilder<Loading>& t);

 private:
  hunt::Routine Wait();

  int index = 0;
  int count = 0;
  float Timer = 0;
  int m = 0;
};

class LoadMenu : public hunt::Component {
 public:
  void onStart() override { startRoutine(LoadMen()); }

 private:
  hunt::Routine LoadMen();
};

}  // namespace game
