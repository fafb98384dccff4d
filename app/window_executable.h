#pragma once
// The window lives in an executable of its own, hunt-play, built beside `hunt` where SDL2 and GL are
// found, so that a headless run never loads SDL2, GL, X11 or the audio libraries.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hunt::app {

inline constexpr const char* kWindowExecutable = "hunt-play";

// Whether hunt-play sits beside this executable.
bool hasWindowExecutable();

// Becomes hunt-play from this executable's folder, with `args` (the words after `hunt play`) and the
// same standard streams, so its exit code is the command's. Returns only when it did not: nothing
// when there is no such file (the window is not part of this build), else the exit code of the
// failure, which it has said.
std::optional<int> execWindowExecutable(const std::vector<std::string>& args);

}  // namespace hunt::app
