#pragma once
// The rifle fires only through its scope; a player who pulls the trigger with the scope down is told
// how to raise it, for a moment, on the label of this object. Raising the scope clears the hint.

#include <string>

#include "engine/core.h"
#include "engine/ui.h"

namespace game {

class GunBehaviour;

class ScopeHint : public hunt::Component {
 public:
  std::string hint = "Raise the scope to shoot: right mouse button";
  float seconds = 2;

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<ScopeHint>& t);

 private:
  hunt::Ref<hunt::Label> label_;
  hunt::Ref<GunBehaviour> rifle_;
  double until_ = -1;
};

}  // namespace game
