#pragma once
// One start-up for every front end: the registry (engine and game types), the preference store, the
// world's services, the assets of the build, the world with its engine systems and its run state, and
// the first scene. The headless runner (`hunt run`), the desktop window and the bot all start here and
// differ only in how they drive frames, feed input and size the display.
//
//   hunt::app::StartOptions options;
//   options.build = "main";
//   hunt::app::Started started = hunt::app::startGame(options);
//   if (!started.session) { ...started.failure, started.message... }
//   hunt::WorldHost& world = started.session->world();
//   while (!world.quitRequested()) world.step(1.0 / 60);   // the front end's own loop
//
// The steps run in this order, and a failing one stops the start: read the build file, the front
// end's `afterBuild` check, the registry, preferences, world and engine systems, the front end's
// `beforeFirstScene` check, the first scene.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace hunt::app {

struct StartOptions {
  // "main", "classic" (the builds shipped in the assets folder) or the path of a build file; scene
  // files are found relative to the build file's folder.
  std::string build = "main";
  // The first scene, by name or build index; build index 0 when not given.
  std::optional<std::string> scene;
  // The preference file; the user's own (defaultPrefsPath) when not given.
  std::optional<std::filesystem::path> prefs;
  // The player's settings file (window, volumes, looking, keys); in memory only when not given.
  std::optional<std::filesystem::path> settings;
  // The world's random seed: the same seed and input repeat a run exactly.
  std::uint32_t seed = 1;
  // The display the GUI and the cameras draw on, in pixels.
  int displayWidth = 1920;
  int displayHeight = 1080;
  // Where the game's log lines go; stdout when empty.
  std::function<void(std::string_view)> log;
  // Where engine diagnostics go; stderr, prefixed, when empty.
  DiagnosticSink diagnostics;
  // How a web address is opened; only recorded when empty (headless).
  std::function<void(std::string_view)> openUrl;

  // The front end's own checks, with the problem as the result. `afterBuild` runs once the build file
  // is read and before anything is made (the runner reads its script there); `beforeFirstScene` runs
  // on the finished world before its first scene loads (the runner checks its script against it).
  std::function<std::optional<std::string>()> afterBuild;
  std::function<std::optional<std::string>(WorldHost&)> beforeFirstScene;
};

enum class StartFailure {
  None,
  BadBuild,  // the build file is missing or broken
  Refused,   // a front end's check said no; nothing ran
  BadScene,  // the first scene is not in the build or its data is broken (the world has said why)
};

// Everything one running game owns. The world goes first, then the preference store, whose
// destruction is the quit-time save.
class GameSession {
 public:
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;
  ~GameSession();

  WorldHost& world() { return *world_; }
  PrefStore& prefs() { return *prefs_; }
  const Registry& registry() const { return registry_; }

 private:
  friend struct Starter;
  GameSession() = default;

  Registry registry_;
  std::unique_ptr<FilePrefStore> prefs_;
  std::unique_ptr<WorldHost> world_;
};

struct Started {
  std::unique_ptr<GameSession> session;  // null unless the start went through
  StartFailure failure = StartFailure::None;
  // What went wrong, for the diagnostic channel; empty for BadScene, which the world already said.
  std::string message;
};

Started startGame(const StartOptions& options);

// The folder of the shipped builds and their data, found from where the executable is: `share/hunt`
// beside its `bin` folder (installed, and in a build tree, which links it to the sources), else the
// `assets` folder of the source tree it sits in.
std::filesystem::path shippedAssetsFolder();
std::filesystem::path shippedAssetsFolder(const std::filesystem::path& executable);
// The build file a --build value names: "main" and "classic" are the shipped builds.
std::filesystem::path buildFilePath(const std::string& build);

}  // namespace hunt::app
