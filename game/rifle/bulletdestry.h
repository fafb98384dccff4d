#pragma once
// Removes its own object one second after the object's first frame. It asks again every frame; the
// world keeps the earliest request, so only the first frame counts, however long the object existed
// inactive before it.

#include "engine/core.h"

namespace game {

class bulletdestry : public hunt::Component {
 public:
  void onFrame() override;
};

}  // namespace game
