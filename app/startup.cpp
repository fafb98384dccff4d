#include "app/startup.h"

#include <charconv>

#include "engine/camera.h"
#include "game/game.h"

namespace hunt::app {

GameSession::~GameSession() {
  world_.reset();  // components may still write preferences as they go
  prefs_.reset();
}

namespace {

namespace fs = std::filesystem;

bool holdsShippedBuilds(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / "main.build.json", error);
}

}  // namespace

std::filesystem::path shippedAssetsFolder(const std::filesystem::path& executable) {
  std::error_code error;
  const fs::path bin = executable.parent_path();
  // An installed tree (bin/hunt beside share/hunt), and a build tree, which CMake links the same way.
  if (holdsShippedBuilds(bin / ".." / "share" / "hunt")) return fs::weakly_canonical(bin / ".." / "share" / "hunt", error);
  // An executable inside the source tree: the assets folder of the first folder up that has one.
  for (fs::path up = bin; !up.empty(); up = up.parent_path()) {
    if (holdsShippedBuilds(up / "assets")) return fs::weakly_canonical(up / "assets", error);
    if (up == up.parent_path()) break;
  }
#ifdef HUNT_ASSETS_DIR
  return HUNT_ASSETS_DIR;  // where there is no executable to start from (a page in the browser)
#else
  return bin / ".." / "share" / "hunt";
#endif
}

std::filesystem::path shippedAssetsFolder() {
  std::error_code error;
  static const fs::path folder = shippedAssetsFolder(fs::read_symlink("/proc/self/exe", error));
  return folder;
}

std::filesystem::path buildFilePath(const std::string& build) {
  if (build == "main" || build == "classic") return shippedAssetsFolder() / (build + ".build.json");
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
    auto assets = std::make_shared<DirectoryAssets>(buildFilePath(options.build).parent_path());
    session->world_ = std::make_unique<WorldHost>(session->registry_, assets, std::move(build), std::move(services));
    installEngineSystems(*session->world_);
    if (options.settings)
      session->world_->addSystem(std::make_unique<PlayerSettingsService>(std::make_unique<FilePrefStore>(*options.settings, diagnostics)));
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
