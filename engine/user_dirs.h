#pragma once
// Where a user's own files go, by the XDG base directory rules: the variable's folder when it is set
// to an absolute path (a relative one is ignored, as the rules say), else the fallback under $HOME.

#include <filesystem>
#include <optional>

namespace hunt {

// `variable` "XDG_CONFIG_HOME" with `underHome` ".config"; nothing when neither can be had.
std::optional<std::filesystem::path> xdgBaseDir(const char* variable, const char* underHome);

}  // namespace hunt
