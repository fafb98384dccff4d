#include "app/replay.h"

namespace hunt::runner {

// HUNT_BUILD_ID is set for this one file by app/CMakeLists.txt, so a new commit recompiles nothing else.
const std::string& buildVersion() {
  static const std::string id = HUNT_BUILD_ID;
  return id;
}

}  // namespace hunt::runner
