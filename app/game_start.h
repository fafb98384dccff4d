#pragma once
// The one start-up of the game that every front end shares: registry, preference store, assets, world,
// engine systems. The front ends differ only in how they drive frames, feed input and size the display.
//
//   std::string error;
//   std::unique_ptr<StartedGame> game = startGame({"main", std::nullopt, 1, &std::cout}, error);
//   if (!game) ...the build file is broken: error says what and where...

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/engine.h"

namespace hunt::runner {

struct StartOptions {
  std::string build = "main";          // main, classic, or the path of a build file
  std::optional<std::string> prefs;    // the preference file; the user's data directory when empty
  std::uint32_t seed = 1;
  std::ostream* log = nullptr;         // where the game's log lines go; stdout when null
};

struct StartedGame {
  Registry registry;
  // Before the world, so it outlives it: its destructor is the quit-time save.
  std::unique_ptr<FilePrefStore> prefs;
  std::unique_ptr<World> world;
};

// The build file of a build name.
std::filesystem::path buildFilePath(const std::string& build);
// Nothing (and `error` set) when the build file is missing or broken. The first scene is not loaded yet.
std::unique_ptr<StartedGame> startGame(const StartOptions& options, std::string& error);
// Loads the first scene: build index 0, or the scene named (by name or index). False when it is broken.
bool loadFirstScene(World& world, const std::optional<std::string>& scene);

}  // namespace hunt::runner
