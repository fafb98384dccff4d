#pragma once
// The design space that every UI rectangle is written in (the engine UI's and the immediate-mode
// GUI's); the screen stretches it per axis. Written once, here.

namespace hunt {

inline constexpr float kDesignWidth = 1280;
inline constexpr float kDesignHeight = 800;

}  // namespace hunt
