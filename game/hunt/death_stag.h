#pragma once
// The kill flag on an animal's main object. The body hit zone raises it; from then on, every frame,
// the animal plays "death", its rigid body is frozen, and it is destroyed 5 s after the first frame
// that found the flag up (repeated requests never postpone that). The flag is never cleared again.

#include "engine/animation.h"
#include "engine/core.h"
#include "engine/physics.h"

namespace game {

class DeathStag : public hunt::Component {
 public:
  bool Death = false;

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<DeathStag>& t);

 private:
  // Found when the flag starts, not in every flagged frame.
  hunt::Ref<hunt::Animation> animation_;
  hunt::Ref<hunt::Rigidbody> body_;
};

}  // namespace game
