/*
 * Finds a base folder from the environment, read afresh on each call; an empty value counts as
 * unset.
 */
#include "engine/user_dirs.h"

#include <cstdlib>

namespace hunt {

std::optional<std::filesystem::path> xdgBaseDir(const char* variable, const char* underHome) {
  auto absolute = [](const char* name) -> std::optional<std::filesystem::path> {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
  };
  if (auto base = absolute(variable)) return base;
  // HOME passes the same check, so a relative one yields nothing.
  if (auto home = absolute("HOME")) return *home / underHome;
  return std::nullopt;
}

}  // namespace hunt
