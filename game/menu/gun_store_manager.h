#pragma once
// The gun showroom: five rifles shown one at a time. Every frame the selected rifle grows into view
// (its scale tween forward) and its description slides in (position tween forward), while the
// neighbours in the cycle 1-5 play theirs in reverse. GunRotate turns a shown rifle slowly.

#include <array>

#include "engine/core.h"

namespace game {

class GunStoreManager : public hunt::Component {
 public:
  int GunNo = 1;  // 1 "M24", 2 "M24_Semi", 3 "Sniper", 4 "awp", 5 "futuristic"

  void Next();
  void Prev();
  void BackMenu();

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<GunStoreManager>& t);

 private:
  // One tween call of the per-frame table: rifle or description number, direction.
  struct Play {
    bool rifle;
    int number;
    bool forward;
  };
  void play(const Play& call);

  hunt::Ref<hunt::SceneObject> M24;
  hunt::Ref<hunt::SceneObject> M24_Semi;
  hunt::Ref<hunt::SceneObject> Sniper;
  hunt::Ref<hunt::SceneObject> Awp;
  hunt::Ref<hunt::SceneObject> Futuristic;
  hunt::Ref<hunt::SceneObject> Des1;
  hunt::Ref<hunt::SceneObject> Des2;
  hunt::Ref<hunt::SceneObject> Des3;
  hunt::Ref<hunt::SceneObject> Des4;
  hunt::Ref<hunt::SceneObject> Des5;
};

// Turns its object about its own vertical axis at 20.5 degrees per second of game time.
class GunRotate : public hunt::Component {
 public:
  static constexpr float kDegreesPerSecond = 20.5f;
  void onFrame() override;
};

}  // namespace game
