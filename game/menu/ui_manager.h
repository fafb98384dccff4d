#pragma once
// The level lock display: when the menu starts, every unlocked level's button becomes clickable and
// its lock marker goes. It only ever unlocks; the scene gives every button its locked look.
//
// Entry N - 1 of both arrays belongs to level N (0-5 Jungle, 6-11 Desert, 12-17 Mountain, 18-23 Snow).

#include <vector>

#include "engine/core.h"
#include "engine/ui.h"

namespace game {

class UIManager : public hunt::Component {
 public:
  static constexpr int kLevels = 24;

  std::vector<hunt::Ref<hunt::Button>> levelButtons;
  std::vector<hunt::Ref<hunt::SceneObject>> lckedImage;

  void onStart() override;
  static void reflect(hunt::TypeBuilder<UIManager>& t);

 private:
  void unlock(int level);
  void sayIfShort(size_t held, const char* field);
};

// An empty component the menu carries beside the lock display.
class LevelSelection : public hunt::Component {
 public:
  void onStart() override {}
  void onFrame() override {}
};

}  // namespace game
