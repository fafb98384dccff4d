#pragma once
// A menu button's command as a test component: on the second frame it plays a click on its object's
// AudioSource, then leaves for the scene "Hunt" in the same frame.
//
//   t.registry.add<hunt::testing::ClickAndLeave>("ClickAndLeave");

#include "engine/audio.h"
#include "engine/core.h"

namespace hunt::testing {

class ClickAndLeave : public Component {
 public:
  void onFrame() override {
    if (world().time().frameCount != 2) return;
    if (AudioSource* source = getComponent<AudioSource>()) source->playOneShot({"Click", 0.2f}, 0.5f);
    world().loadScene("Hunt");
  }
  static void reflect(TypeBuilder<ClickAndLeave>&) {}
};

}  // namespace hunt::testing
