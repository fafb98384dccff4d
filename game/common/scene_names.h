#pragma once
// The names by which the game's code, the bot and the runner find the objects every hunt scene holds.
// Scene files and templates spell them the same way; a rename is this file and the data, nothing else.

#include <string_view>

#include "engine/camera.h"

namespace hunt::names {

inline constexpr std::string_view kPlayerTag = "Player";         // the one hunter of a scene
inline constexpr std::string_view kEnemyTag = "Enemy";           // every animal a hunt counts
inline constexpr std::string_view kMapObject = "TolvMapSystem";  // the hunt's minimap
inline constexpr std::string_view kMainCameraTag = hunt::kMainCameraTag;

}  // namespace hunt::names
