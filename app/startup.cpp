#include "app/startup.h"

#include <charconv>

#include "engine/camera.h"
#include "game/game.h"

namespace hunt::app {

GameSession::~GameSession() {
  world_.reset();  // components may still write preferences as they go
  prefs_.reset();
}

std::filesystem::path buildFilePath(const std::string& build) {
  if (build == "main" || build == "classic") return std::filesystem::path(HUNT_ASSETS_DIR) / (build + ".build.json");
  return build;
}

// The steps of startGame, each a function of its own so the order reads top to bottom there.
struct Starter {
  static std::unique_ptr<GameSession> makeSession(const StartOptions& options, BuildSettings build) {
    std::unique_ptr<GameSession> session(new GameSession());
    registerEngineComponents(session->registry_);
    game::registerGameComponents(session->registry_);
    DiagnosticSink diagnostics = options.diagnostics ? options.diagnostics : stderrDiagnostics();
    session->prefs_ = std::make_unique<FilePrefStore>(options.prefs ? *options.prefs : defaultPrefsPath(), diagnostics);
    WorldServices services;
    services.log = options.log;
    services.diagnostics = options.diagnostics;
    services.openUrl = options.openUrl;
    services.prefs = session->prefs_.get();
    services.seed = options.seed;
    services.drawn = options.drawn;
    auto assets = std::make_shared<DirectoryAssets>(buildFilePath(options.build).parent_path());
    session->world_ = std::make_unique<WorldHost>(session->registry_, assets, std::move(build), std::move(services));
    installEngineSystems(*session->world_);
    Display& display = displayOf(*session->world_);
    display.width = options.displayWidth;
    display.height = options.displayHeight;
    // A texture NAME is assets/textures/NAME.png; the window draws a placeholder for one that is missing.
    session->world_->addSystem(TextureLibrary::inFolder(assets->root() / "textures"));
    return session;
  }

  static bool loadFirstScene(WorldHost& world, const std::optional<std::string>& scene) {
    if (!scene) return world.loadSceneNow(0);
    int index = 0;
    auto [end, ec] = std::from_chars(scene->data(), scene->data() + scene->size(), index);
    if (ec == std::errc{} && end == scene->data() + scene->size()) return world.loadSceneNow(index);
    return world.loadSceneNow(*scene);
  }
};

Started startGame(const StartOptions& options) {
  Started started;
  auto fail = [&started](StartFailure failure, std::string message) {
    started.session.reset();
    started.failure = failure;
    started.message = std::move(message);
    return std::move(started);
  };

  std::string error;
  std::optional<BuildSettings> build = readBuildFile(buildFilePath(options.build), error);
  if (!build) return fail(StartFailure::BadBuild, error);
  if (options.afterBuild)
    if (auto problem = options.afterBuild()) return fail(StartFailure::Refused, *problem);

  started.session = Starter::makeSession(options, std::move(*build));
  WorldHost& world = started.session->world();
  if (options.beforeFirstScene)
    if (auto problem = options.beforeFirstScene(world)) return fail(StartFailure::Refused, *problem);
  if (!Starter::loadFirstScene(world, options.scene)) return fail(StartFailure::BadScene, "");
  return started;
}

}  // namespace hunt::app
