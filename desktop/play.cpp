#include "desktop/play.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <climits>
#include <chrono>
#include <fstream>
#include <map>
#include <iostream>
#include <optional>

#include "app/cli.h"
#include "app/startup.h"
#include "app/option_values.h"
#include "app/quit_signals.h"
#include "app/run_command.h"
#include "app/runner.h"
#include "desktop/audio/audio_output.h"
#include "desktop/frame_stats.h"
#include "desktop/gl.h"
#include "desktop/input_mapper.h"
#include "desktop/overlay.h"
#include "desktop/scene_renderer.h"
#include "desktop/window.h"

namespace hunt::desktop {

using runner::kExitBadData;
using runner::kExitBadScript;
using runner::kExitCommandFailed;
using runner::kExitOk;

namespace {

// ================================================================================================
// The window session
// ================================================================================================

class Session {
 public:
  // `assets` is the build's folder: its textures/ and sounds/ are the pictures and clips.
  Session(WorldHost& world, Window& window, const std::filesystem::path& assets)
      : world_(world), window_(window), overlay_(window, assets / "textures") {
    syncDisplay();
    audio_.open(assets, stderrDiagnostics());  // no device: said once, the game goes on silent
    audio_.update(world_);                     // so one-shots of the first frame are heard
  }
  ~Session() { audio_.close(); }

  // One frame, in the order a player's frame runs. Returns the frame time it used.
  double runFrame() {
    double frameTime = tick();
    syncDisplay();
    if (!input_.pollEvents(world_, frameTime, {static_cast<float>(window_.width()), static_cast<float>(window_.height())}))
      world_.quit();  // closing the window quits as the game does: preferences are saved
    if (app::QuitSignals::received()) world_.quit();  // so does a quit signal (Ctrl-C, a kill, a hang-up)
    world_.step(frameTime);
    audio_.update(world_);
    draw();
    window_.swap();
    stats_.add(frameTime);
    return frameTime;
  }

  // Draws the current state again (without a step) and writes it as an RGBA PNG.
  bool screenshot(const std::string& file, std::string& error) {
    draw();
    std::vector<unsigned char> pixels = window_.readPixels();
    const int w = window_.width(), h = window_.height();
    if (!stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4)) {
      error = "the screenshot " + file + " cannot be written";
      return false;
    }
    return true;
  }

  const FrameStats& stats() const { return stats_; }
  int width() const { return window_.width(); }
  int height() const { return window_.height(); }
  // Where each scripted finger last touched, in 0..1 of the window.
  std::map<long, Vec2> lastTouch;

 private:
  // The clock's time since the last frame; a stall (a breakpoint, a dragged window) counts as a tenth
  // of a second, as the physics steps are bounded per frame anyway.
  double tick() {
    auto now = std::chrono::steady_clock::now();
    double dt = started_ ? std::chrono::duration<double>(now - last_).count() : 1.0 / 60.0;
    started_ = true;
    last_ = now;
    return std::clamp(dt, 1e-4, 0.1);
  }

  void syncDisplay() {
    Display& d = displayOf(world_);
    d.width = window_.width();
    d.height = window_.height();
  }

  void draw() {
    bool drawn = scene_.draw(world_, window_.width(), window_.height());
    overlay_.draw(world_, input_.statsOverlay() ? &stats_ : nullptr, drawn);
  }

  WorldHost& world_;
  Window& window_;
  SceneRenderer scene_;
  Overlay overlay_;
  InputMapper input_;
  FrameStats stats_;
  AudioOutput audio_;
  std::chrono::steady_clock::time_point last_;
  bool started_ = false;
};

void addWindowCommands(runner::Runner& r, Session& session) {
  r.addCommand({{"screenshot"}, "screenshot FILE", 1, 1, nullptr, [&session](const runner::Command& c, runner::Runner& run) {
                  std::string error;
                  if (!session.screenshot(c.arg(0), error)) run.fail(c, error);
                }});
  // The window manager's close button, as a person would press it.
  r.addCommand({{"close"}, "close", 0, 0, nullptr, [](const runner::Command&, runner::Runner& run) {
                  SDL_Event e{};
                  e.type = SDL_QUIT;
                  SDL_PushEvent(&e);
                  run.frames(1);
                }});
  // Arguments that are whole numbers from `least` to INT_MAX; the first is named `first`, the rest `rest`.
  auto wholeArgs = [](long least, std::string first, std::string rest) {
    return [=](const runner::Command& c, const runner::Runner&) -> std::optional<std::string> {
      for (size_t i = 0; i < c.argCount(); ++i) {
        auto v = runner::parseWhole(c.arg(i));
        if (!v || *v < least || *v > INT_MAX) return "\"" + c.arg(i) + "\" is not " + (i == 0 ? first : rest);
      }
      return std::nullopt;
    };
  };
  // Touches, as a phone's screen sends them: finger ID down, moving, up, at window pixels.
  const auto touchCheck = wholeArgs(0, "a finger number", "a pixel position");
  auto touch = [&session](Uint32 type) {
    return [&session, type](const runner::Command& c, runner::Runner&) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.fingerId = std::stoi(c.arg(0));
      if (c.argCount() == 3) {
        e.tfinger.x = static_cast<float>(std::stoi(c.arg(1))) / static_cast<float>(session.width());
        e.tfinger.y = static_cast<float>(std::stoi(c.arg(2))) / static_cast<float>(session.height());
        session.lastTouch[e.tfinger.fingerId] = {e.tfinger.x, e.tfinger.y};
      } else {
        e.tfinger.x = session.lastTouch[e.tfinger.fingerId].x;
        e.tfinger.y = session.lastTouch[e.tfinger.fingerId].y;
      }
      SDL_PushEvent(&e);
    };
  };
  r.addCommand({{"touch", "down"}, "touch down FINGER X Y", 3, 3, touchCheck, touch(SDL_FINGERDOWN)});
  r.addCommand({{"touch", "move"}, "touch move FINGER X Y", 3, 3, touchCheck, touch(SDL_FINGERMOTION)});
  r.addCommand({{"touch", "up"}, "touch up FINGER", 1, 1, touchCheck, touch(SDL_FINGERUP)});
  // A person's keyboard and mouse, through SDL's own events: key down/up by SDL's key name ("W",
  // "Left Shift", "Escape", "F3"), a mouse button down/up, and mouse travel in pixels.
  auto keyCheck = [](const runner::Command& c, const runner::Runner&) -> std::optional<std::string> {
    if (SDL_GetKeyFromName(c.arg(0).c_str()) == SDLK_UNKNOWN) return "no key named \"" + c.arg(0) + "\"";
    return std::nullopt;
  };
  auto key = [](Uint32 type) {
    return [type](const runner::Command& c, runner::Runner&) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = SDL_GetKeyFromName(c.arg(0).c_str());
      e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
      SDL_PushEvent(&e);
    };
  };
  r.addCommand({{"key", "down"}, "key down NAME", 1, 1, keyCheck, key(SDL_KEYDOWN)});
  r.addCommand({{"key", "up"}, "key up NAME", 1, 1, keyCheck, key(SDL_KEYUP)});
  auto buttonCheck = [](const runner::Command& c, const runner::Runner&) -> std::optional<std::string> {
    if (c.arg(0) != "left" && c.arg(0) != "right") return "\"" + c.arg(0) + "\" is not left or right";
    return std::nullopt;
  };
  auto mouseButton = [](Uint32 type) {
    return [type](const runner::Command& c, runner::Runner&) {
      SDL_Event e{};
      e.type = type;
      e.button.button = c.arg(0) == "left" ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_GetMouseState(&e.button.x, &e.button.y);
      SDL_PushEvent(&e);
    };
  };
  r.addCommand({{"mouse", "down"}, "mouse down left|right", 1, 1, buttonCheck, mouseButton(SDL_MOUSEBUTTONDOWN)});
  r.addCommand({{"mouse", "up"}, "mouse up left|right", 1, 1, buttonCheck, mouseButton(SDL_MOUSEBUTTONUP)});
  r.addCommand({{"mouse", "move"}, "mouse move DX DY", 2, 2,
                wholeArgs(INT_MIN, "a whole number of pixels", "a whole number of pixels"),
                [](const runner::Command& c, runner::Runner&) {
                  SDL_Event e{};
                  e.type = SDL_MOUSEMOTION;
                  e.motion.xrel = std::stoi(c.arg(0));
                  e.motion.yrel = std::stoi(c.arg(1));
                  SDL_GetMouseState(&e.motion.x, &e.motion.y);
                  SDL_PushEvent(&e);
                }});
  // A left click at a window point, through the same events as a person's click.
  r.addCommand({{"click-at"}, "click-at X Y", 2, 2,
                wholeArgs(0, "a pixel position", "a pixel position"),
                [](const runner::Command& c, runner::Runner&) {
                  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                    SDL_Event e{};
                    e.type = type;
                    int x = std::stoi(c.arg(0)), y = std::stoi(c.arg(1));
                    if (type == SDL_MOUSEMOTION) {
                      e.motion.x = x;
                      e.motion.y = y;
                    } else {
                      e.button.button = SDL_BUTTON_LEFT;
                      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                      e.button.clicks = 1;
                      e.button.x = x;
                      e.button.y = y;
                    }
                    SDL_PushEvent(&e);
                  }
                }});
}

}  // namespace

int play(const app::PlayOptions& given, std::istream& in, std::ostream& out) {
  struct {
    app::StartOptions start;
    WindowOptions window;
    std::string script;
  } options{given.start, {}, given.script};
  options.window.width = given.width.value_or(options.window.width);
  options.window.height = given.height.value_or(options.window.height);
  options.window.fullscreen = given.fullscreen.value_or(options.window.fullscreen);
  options.window.vsync = given.vsync.value_or(options.window.vsync);
  std::string scriptText;
  options.start.afterBuild = [&]() -> std::optional<std::string> {
    if (auto problem = runner::readScript(options.script, in, scriptText)) return "script " + options.script + " " + *problem;
    return std::nullopt;
  };
  // Declared in this order so the GL objects go before the context, and the session's before the world.
  std::optional<Window> window;
  std::unique_ptr<Session> session;
  std::optional<runner::Runner> script;
  bool noWindow = false;
  options.start.beforeFirstScene = [&](WorldHost& world) -> std::optional<std::string> {
    options.window.title = world.build().title.empty() ? "Hunt" : world.build().title;
    std::string why;
    std::optional<Window> opened = Window::open(options.window, why);
    if (!opened) {
      noWindow = true;
      return why;
    }
    window.emplace(std::move(*opened));
    session = std::make_unique<Session>(world, *window, app::buildFilePath(options.start.build).parent_path());
    script.emplace(world, out, 60);
    runner::addScriptCommands(*script);
    addWindowCommands(*script, *session);
    script->setFrameRunner([s = session.get()] { return s->runFrame(); });
    return runner::prepareScript(*script, options.script, scriptText);
  };
  options.start.displayWidth = options.window.width;
  options.start.displayHeight = options.window.height;
  options.start.log = [&out](std::string_view line) { out << line << '\n'; };
  app::Started started = app::startGame(options.start);
  if (!started.session) {
    script.reset();
    session.reset();
    if (!started.message.empty()) writeDiagnosticToStderr(started.message);
    if (started.failure == app::StartFailure::Refused) return noWindow ? kExitBadData : kExitBadScript;
    return kExitBadData;
  }
  WorldHost& world = started.session->world();
  int code = kExitOk;
  if (options.script.empty()) {
    while (!world.quitRequested()) session->runFrame();
  } else if (!script->run()) {
    code = kExitCommandFailed;
  }
  writeDiagnosticToStderr(session->stats().summary());
  script.reset();
  session.reset();
  out.flush();
  return code;
}

}  // namespace hunt::desktop
