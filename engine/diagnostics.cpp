#include "engine/diagnostics.h"

#include <cstdio>

namespace hunt {

void writeDiagnosticToStderr(std::string_view message) {
  std::fprintf(stderr, "hunt: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace hunt
