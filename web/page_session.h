#pragma once
// The game playing in the page's canvas: one start-up as every front end has, then a frame per
// animation frame of the browser until the game quits.

#include <string>

namespace hunt::web {

// Starts the game of `build` ("main" or "classic") with the player's saved games and hands the page's
// frames to it; returns at once (the browser drives the frames). `seed` may be empty.
int startPage(const std::string& build, const std::string& seed);

}  // namespace hunt::web
