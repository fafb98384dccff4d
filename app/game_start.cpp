/*
 * Turns a build name or path into a running world without a scene, then loads the opening scene as
 * a separate step. startGame reads the build first, so a broken file ends the start before a
 * preference store exists; loadFirstScene then works on the world it returned.
 */
#include "app/game_start.h"

#include <charconv>
#include <iostream>

#include "game/game.h"

namespace hunt::runner {

std::filesystem::path buildFilePath(const std::string& build) {
  if (build == "main" || build == "classic") return std::filesystem::path(HUNT_ASSETS_DIR) / (build + ".build.json");
  return build;
}

std::unique_ptr<StartedGame> startGame(const StartOptions& options, std::string& error) {
  std::optional<BuildSettings> build = readBuildFile(buildFilePath(options.build), error);
  if (!build) return nullptr;
  auto game = std::make_unique<StartedGame>();
  registerEngineComponents(game->registry);
  game::registerGameComponents(game->registry);
  game->prefs = std::make_unique<FilePrefStore>(
      options.prefs ? std::filesystem::path(*options.prefs) : defaultPrefsPath(), stderrDiagnostics());
  WorldServices services;
  std::ostream* out = options.log ? options.log : &std::cout;
  // The lambda keeps only a pointer, so a stream given in options.log must outlive the world.
  services.log = [out](std::string_view line) { *out << line << '\n'; };
  services.prefs = game->prefs.get();
  services.seed = options.seed;
  auto assets = std::make_shared<DirectoryAssets>(buildFilePath(options.build).parent_path());
  game->world = std::make_unique<World>(game->registry, assets, std::move(*build), std::move(services));
  installEngineSystems(*game->world);
  return game;
}

bool loadFirstScene(World& world, const std::optional<std::string>& scene) {
  if (!scene) return world.loadSceneNow(0);
  int index = 0;
  auto [end, ec] = std::from_chars(scene->data(), scene->data() + scene->size(), index);
  // Only a word that is a number to its last character is an index: "2" loads index 2, "2b" is
  // tried as a name.
  if (ec == std::errc{} && end == scene->data() + scene->size()) return world.loadSceneNow(index);
  return world.loadSceneNow(*scene);
}

}  // namespace hunt::runner
