#include "desktop/play.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <chrono>
#include <fstream>
#include <map>
#include <iostream>
#include <optional>
#include <thread>

#include "app/cli.h"
#include "app/startup.h"
#include "app/option_values.h"
#include "app/quit_signals.h"
#include "app/run_command.h"
#include "app/recorder.h"
#include "app/replay.h"
#include "app/runner.h"
#include "desktop/audio/audio_output.h"
#include "desktop/frame_clock.h"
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

// What F9 saves of a session: its last minute.
constexpr double kF9Seconds = 60;

// ================================================================================================
// The window session
// ================================================================================================

class Session {
 public:
  // `assets` is the build's folder: its textures/ and sounds/ are the pictures and clips.
  Session(WorldHost& world, Window& window, const std::filesystem::path& assets)
      : world_(world), window_(window), overlay_(assets / "textures") {
    syncDisplay();
    applySettings();
    audio_.open(assets, stderrDiagnostics());  // no device: said once, the game goes on silent
    audio_.update(world_);                     // so one-shots of the first frame are heard
  }
  ~Session() {
    detachPad();
    audio_.close();
    rememberWindowSize();
  }

  // Records the session from now on (a replay's own time and input).
  void record(std::unique_ptr<runner::Recorder> recorder) {
    recorder_ = std::move(recorder);
    input_.onSaveReplay = [this] { saveLastMinute(); };
  }
  runner::Recorder* recorder() { return recorder_.get(); }
  // Plays a replay: the input and the screen size come from it, the live mouse and keys are ignored,
  // and Escape stops it.
  void replaying() { replaying_ = true; }
  // At most this many frames a second (0: as fast as the display lets it).
  void limitFrameRate(double fps) { minFrame_ = fps > 0 ? std::chrono::duration<double>(1.0 / fps) : std::chrono::duration<double>(0); }

  // One frame, in the order a player's frame runs: of the clock's time, or of the time asked for (a
  // replay's). Returns the frame time it used.
  double runFrame(std::optional<double> asked = std::nullopt) {
    double frameTime = asked ? *asked : tick();
    applySettings();
    if (replaying_) {
      replayEvents();
    } else {
      syncDisplay();
      if (!input_.pollEvents(world_, frameTime, {static_cast<float>(window_.width()), static_cast<float>(window_.height())}))
        world_.quit();  // closing the window quits as the game does: preferences are saved
    }
    noteResize();
    if (input_.takeFullscreenToggle()) {
      PlayerSettings s = playerSettings(world_).current();
      s.fullscreen = !window_.fullscreen();
      window_.setFullscreen(s.fullscreen);
      fullscreenChangedAt_ = frames_;
      lastApplied_.fullscreen = s.fullscreen;
      playerSettings(world_).change(s);
    }
    if (app::QuitSignals::received()) world_.quit();  // so does a quit signal (Ctrl-C, a kill, a hang-up)
    world_.step(frameTime);
    if (recorder_) recorder_->frameRan(frameTime);
    audio_.update(world_);
    draw();
    window_.swap();
    stats_.add(frameTime);
    if (minFrame_.count() > 0 && !asked)
      std::this_thread::sleep_until(last_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(minFrame_));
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
  // A virtual gamepad for scripts, plugged in as a player plugs one in.
  bool attachPad() {
    if (pad_) return true;
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return false;
    pad_ = SDL_JoystickOpen(index);
    padIndex_ = index;
    return pad_ != nullptr;
  }
  void detachPad() {
    if (!pad_) return;
    SDL_JoystickClose(pad_);
    SDL_JoystickDetachVirtual(padIndex_);
    pad_ = nullptr;
  }
  bool padAxis(SDL_GameControllerAxis axis, double value) {
    if (!pad_) return false;
    return SDL_JoystickSetVirtualAxis(pad_, axis, static_cast<Sint16>(std::lround(value * 32767))) == 0;
  }
  bool padButton(SDL_GameControllerButton button, bool down) {
    if (!pad_) return false;
    return SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0) == 0;
  }

  // As a player drags the window's corner.
  void resize(int w, int h) { SDL_SetWindowSize(window_.sdl(), w, h); }
  std::uint32_t windowId() const { return SDL_GetWindowID(window_.sdl()); }
  int width() const { return window_.width(); }
  int height() const { return window_.height(); }
  // Where each scripted finger last touched, in 0..1 of the window.
  std::map<long, Vec2> lastTouch;

 private:
  // The clock's time since the last frame, as the frame clock gives it (snapped to the display's
  // refresh under vsync, else to a tenth of a millisecond, so a recording writes it short and merges
  // like frames); a stall (a breakpoint, a dragged window) counts as a tenth of a second, as the
  // physics steps are bounded per frame anyway.
  double tick() {
    auto now = std::chrono::steady_clock::now();
    double measured = started_ ? std::chrono::duration<double>(now - last_).count() : 1.0 / 60.0;
    started_ = true;
    last_ = now;
    return clock_.frameTime(measured);
  }

  void updateRefreshGrid() {
    int hertz = window_.vsync() ? window_.refreshRate() : 0;
    clock_.setRefreshInterval(hertz > 0 ? 1.0 / hertz : 0);
  }

  // While replaying, only the window's close button and Escape count.
  void replayEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      bool escape = e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE;
      if (e.type == SDL_QUIT || escape) {
        if (!world_.quitRequested()) writeDiagnosticToStderr("the replay was stopped in the window");
        world_.quit();
      }
    }
  }

  // F9: the last minute of the session (the whole session when it is shorter), next to the
  // screenshots (the working folder), under a name of its time.
  void saveLastMinute() {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path file = std::filesystem::absolute(std::string("hunt-replay-") + stamp + ".hunt");
    std::string error;
    auto saved = recorder_->saveLast(kF9Seconds, file, error, "saved with F9 at frame " + std::to_string(recorder_->frames()));
    if (!saved) return writeDiagnosticToStderr(error);
    if (saved->whole) {
      writeDiagnosticToStderr("F9: the session so far is saved as " + file.string() + " (replay it with hunt run FILE)");
      if (!saved->why.empty()) writeDiagnosticToStderr("F9: it is the whole session: " + saved->why);
      return;
    }
    char from[32];
    std::snprintf(from, sizeof from, "%.1f", recorder_->seconds() - saved->fromSeconds);
    writeDiagnosticToStderr("F9: the last " + std::string(from) + " s of the session (from the load of scene \"" +
                            saved->scene + "\" at frame " + std::to_string(saved->fromFrame) + ") are saved as " +
                            file.string() + " (replay it with hunt run FILE)");
  }

  // What the player changed (on the options screen, with F11) takes effect from this frame. The
  // first call keeps the window as it was opened, which the command line may have asked for.
  void applySettings() {
    PlayerSettingsService& service = playerSettings(world_);
    if (applied_ && *applied_ == service.version()) return;
    const PlayerSettings& s = service.current();
    // The window stays as it opened (the command line may override the settings for one run) until
    // the player changes fullscreen or vsync.
    if (applied_ && s.fullscreen != lastApplied_.fullscreen) {
      window_.setFullscreen(s.fullscreen);
      fullscreenChangedAt_ = frames_;
    }
    if (applied_ && s.vsync != lastApplied_.vsync) window_.setVsync(s.vsync);
    updateRefreshGrid();
    lastApplied_ = s;
    input_.configure(s);
    audio_.setLevels(s.masterVolume * s.musicVolume / 1e4f, s.masterVolume * s.effectsVolume / 1e4f);
    applied_ = service.version();
  }

  // A window the player resized opens at that size next time. Going in and out of fullscreen
  // resizes it too, which is no choice of the player's: those frames are not taken.
  void noteResize() {
    ++frames_;
    std::optional<std::pair<int, int>> size = input_.takeResize();
    if (!size || window_.fullscreen() || frames_ - fullscreenChangedAt_ < 30) return;
    windowedSize_ = *size;
  }

  void rememberWindowSize() {
    if (!windowedSize_) return;
    PlayerSettings s = playerSettings(world_).current();
    s.windowWidth = std::clamp(windowedSize_->first, kMinWindowSide, kMaxWindowSide);
    s.windowHeight = std::clamp(windowedSize_->second, kMinWindowSide, kMaxWindowSide);
    playerSettings(world_).change(s);
  }

  void syncDisplay() {
    Display& d = displayOf(world_);
    d.width = window_.width();
    d.height = window_.height();
  }

  void draw() {
    bool drawn = scene_.draw(world_, window_.width(), window_.height());
    overlay_.draw(world_, input_.statsOverlay() ? &stats_ : nullptr, drawn, input_.focusDraws(world_));
  }

  WorldHost& world_;
  Window& window_;
  SceneRenderer scene_;
  Overlay overlay_;
  InputMapper input_;
  FrameStats stats_;
  FrameClock clock_;
  AudioOutput audio_;
  std::unique_ptr<runner::Recorder> recorder_;
  std::chrono::steady_clock::time_point last_;
  std::chrono::duration<double> minFrame_{0};
  bool started_ = false;
  bool replaying_ = false;
  std::optional<std::uint64_t> applied_;  // the settings' version applied last
  PlayerSettings lastApplied_;
  std::optional<std::pair<int, int>> windowedSize_;  // as the player last resized the window
  long frames_ = 0, fullscreenChangedAt_ = -1000;
  SDL_Joystick* pad_ = nullptr;  // a script's virtual gamepad
  int padIndex_ = -1;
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
  // The window as its manager changes it: a new size, focus lost to another window and back.
  r.addCommand({{"window", "size"}, "window size WIDTH HEIGHT", 2, 2, wholeArgs(kMinWindowSide, "a width", "a height"),
                [&session](const runner::Command& c, runner::Runner&) {
                  session.resize(std::stoi(c.arg(0)), std::stoi(c.arg(1)));
                }});
  r.addCommand({{"window", "focus"}, "window focus lost|gained", 1, 1,
                [](const runner::Command& c, const runner::Runner&) -> std::optional<std::string> {
                  if (c.arg(0) != "lost" && c.arg(0) != "gained") return "window focus takes lost or gained";
                  return std::nullopt;
                },
                [&session](const runner::Command& c, runner::Runner&) {
                  SDL_Event e{};
                  e.type = SDL_WINDOWEVENT;
                  e.window.windowID = session.windowId();
                  e.window.event = c.arg(0) == "lost" ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
                  SDL_PushEvent(&e);
                }});
  // A gamepad plugged in and out, and its sticks, triggers and buttons by SDL's names ("leftx",
  // "righttrigger", "a", "start", "dpdown"): SDL's virtual joystick, seen by the game as any pad.
  r.addCommand({{"pad", "attach"}, "pad attach", 0, 0, nullptr, [&session](const runner::Command& c, runner::Runner& run) {
                  if (!session.attachPad()) run.fail(c, std::string("no virtual gamepad: ") + SDL_GetError());
                }});
  r.addCommand({{"pad", "detach"}, "pad detach", 0, 0, nullptr,
                [&session](const runner::Command&, runner::Runner&) { session.detachPad(); }});
  r.addCommand({{"pad", "axis"}, "pad axis NAME VALUE", 2, 2,
                [](const runner::Command& c, const runner::Runner&) -> std::optional<std::string> {
                  if (SDL_GameControllerGetAxisFromString(c.arg(0).c_str()) == SDL_CONTROLLER_AXIS_INVALID)
                    return "no gamepad axis named \"" + c.arg(0) + "\"";
                  auto v = runner::parseNumber(c.arg(1));
                  if (!v || *v < -1 || *v > 1) return "a gamepad axis takes a number from -1 to 1";
                  return std::nullopt;
                },
                [&session](const runner::Command& c, runner::Runner& run) {
                  double v = *runner::parseNumber(c.arg(1));
                  if (!session.padAxis(SDL_GameControllerGetAxisFromString(c.arg(0).c_str()), v))
                    run.fail(c, "no gamepad attached");
                }});
  r.addCommand({{"pad", "button"}, "pad button NAME down|up", 2, 2,
                [](const runner::Command& c, const runner::Runner&) -> std::optional<std::string> {
                  if (SDL_GameControllerGetButtonFromString(c.arg(0).c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
                    return "no gamepad button named \"" + c.arg(0) + "\"";
                  if (c.arg(1) != "down" && c.arg(1) != "up") return "a gamepad button goes down or up";
                  return std::nullopt;
                },
                [&session](const runner::Command& c, runner::Runner& run) {
                  if (!session.padButton(SDL_GameControllerGetButtonFromString(c.arg(0).c_str()), c.arg(1) == "down"))
                    run.fail(c, "no gamepad attached");
                }});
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
  // The mouse wheel turned by whole notches (up positive), as SDL reports a person's wheel.
  r.addCommand({{"mouse", "wheel"}, "mouse wheel NOTCHES", 1, 1,
                wholeArgs(INT_MIN, "a whole number of notches", "a whole number of notches"),
                [](const runner::Command& c, runner::Runner&) {
                  SDL_Event e{};
                  e.type = SDL_MOUSEWHEEL;
                  e.wheel.y = std::stoi(c.arg(0));
                  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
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
    double maxFps;
    std::optional<std::string> record;
    bool recordAlways, force;
  } options{given.start, {}, given.script, given.maxFps, given.record, given.recordAlways, given.force};
  if (!options.start.settings) options.start.settings = defaultSettingsPath();
  std::string error;
  // Kept compressed: an hour of play is a megabyte or two (zcat reads it, hunt run plays it).
  auto lastSession = [&options] {
    return (options.start.prefs ? *options.start.prefs : defaultPrefsPath()).parent_path() / "last-session.hunt.gz";
  };
  if (options.recordAlways && !options.record)
    options.record = lastSession();
  // A replay's header sizes the window and picks the build, seed and preferences. The window always
  // keeps its session as it goes, so that F9 can save it; --record writes it at the end.
  runner::SessionScript script;
  if (!script.begin(options.script, in, options.start, true, error)) {
    writeDiagnosticToStderr(error);
    return kExitBadScript;
  }
  options.start.afterBuild = [&]() { return script.readProblem; };
  // Declared in this order so the GL objects go before the context, and the session's before the world.
  std::optional<Window> window;
  std::unique_ptr<Session> session;
  std::optional<runner::Runner> runner;
  bool noWindow = false;
  options.start.beforeFirstScene = [&](WorldHost& world) -> std::optional<std::string> {
    options.window.title = world.build().title.empty() ? "Hunt" : world.build().title;
    // The player's settings, unless the command line says otherwise for this run.
    const PlayerSettings& settings = playerSettings(world).current();
    options.window.width = given.width.value_or(settings.windowWidth);
    options.window.height = given.height.value_or(settings.windowHeight);
    options.window.fullscreen = given.fullscreen.value_or(settings.fullscreen);
    options.window.vsync = given.vsync.value_or(settings.vsync);
    if (script.header) {  // a replay plays in a window of the size it was recorded at
      options.window.width = options.start.displayWidth;
      options.window.height = options.start.displayHeight;
      options.window.fullscreen = given.fullscreen.value_or(false);
    }
    std::string why;
    std::optional<Window> opened = Window::open(options.window, why);
    if (!opened) {
      noWindow = true;
      return why;
    }
    window.emplace(std::move(*opened));
    session = std::make_unique<Session>(world, *window, app::buildFilePath(options.start.build).parent_path());
    runner.emplace(world, out, 60);
    runner::addScriptCommands(*runner);
    addWindowCommands(*runner, *session);
    runner::addPointerCommands(*runner);  // after the window's own click-at, which goes through SDL
    runner::addReplayCommands(*runner, script.dataId);
    runner->setForce(options.force);
    session->limitFrameRate(options.maxFps);
    if (auto problem = script.restore(world, *runner)) return problem;
    if (script.header) {
      session->replaying();
    } else {
      app::StartOptions recorded = options.start;
      recorded.displayWidth = window->width();
      recorded.displayHeight = window->height();
      session->record(std::make_unique<runner::Recorder>(
          world, runner::Recorder::startOf(recorded, script.prefsAtStart, script.dataId, script.settingsAtStart)));
      runner::recordScriptCommands(*runner, *session->recorder());
    }
    runner->setFrameRunner([s = session.get()](std::optional<double> frameTime) { return s->runFrame(frameTime); });
    return runner::prepareScript(*runner, options.script, script.text);
  };
  options.start.drawn = true;
  if (!script.header) {
    options.start.displayWidth = options.window.width;
    options.start.displayHeight = options.window.height;
  }
  options.start.log = [&out](std::string_view line) { out << line << '\n'; };
  app::Started started = app::startGame(options.start);
  if (!started.session) {
    runner.reset();
    session.reset();
    if (!started.message.empty()) writeDiagnosticToStderr(started.message);
    if (started.failure == app::StartFailure::Refused) return noWindow ? kExitBadData : kExitBadScript;
    return kExitBadData;
  }
  WorldHost& world = started.session->world();
  int code = kExitOk;
  if (options.script.empty()) {
    while (!world.quitRequested()) session->runFrame();
  } else if (!runner->run()) {
    code = kExitCommandFailed;
  }
  writeDiagnosticToStderr(session->stats().summary());
  // The player's setting keeps every session, as --record-always does for one run.
  if (!options.record && playerSettings(world).current().keepLastSession)
    options.record = lastSession();
  if (runner::Recorder* recorder = session->recorder(); recorder && options.record) {
    if (!recorder->save(*options.record, error)) {
      writeDiagnosticToStderr(error);
      code = kExitCommandFailed;
    }
  }
  runner.reset();
  session.reset();
  out.flush();
  return code;
}

}  // namespace hunt::desktop
