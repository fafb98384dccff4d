#include "web/page_session.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "app/option_values.h"
#include "app/run_command.h"
#include "app/runner.h"
#include "app/startup.h"
#include "desktop/scene_renderer.h"
#include "paint/font.h"
#include "web/page_input.h"
#include "desktop/textures.h"
#include "paint/frame_painter.h"
#include "web/web_audio.h"

// Sections: the page's JavaScript · the session · the browser's events · start

namespace hunt::web {
class PageSession;
}

extern "C" {
// Called by the page's JavaScript below.
EMSCRIPTEN_KEEPALIVE void hunt_page_visibility(hunt::web::PageSession* session, int hidden);
EMSCRIPTEN_KEEPALIVE void hunt_page_closing(hunt::web::PageSession* session);
EMSCRIPTEN_KEEPALIVE void hunt_audio_started(hunt::web::PageSession* session, int sampleRate);
EMSCRIPTEN_KEEPALIVE void hunt_audio_render(hunt::web::PageSession* session, float* out, int frames);
EMSCRIPTEN_KEEPALIVE const char* hunt_query(hunt::web::PageSession* session, const char* lines, int questionsOnly);
EMSCRIPTEN_KEEPALIVE void hunt_page_finger(hunt::web::PageSession* session, int id, int phase, double x, double y);
}

// ================================================================================================
// The page's JavaScript
// ================================================================================================

// Listens for what the game must answer: the tab hidden or shown, the page closing, and the first
// touch or click, which starts the sound (browsers allow it only then) and, on a touch screen, asks
// for fullscreen and landscape. Failures of those requests are the browser's choice, not errors.
EM_JS(void, hunt_js_listen, (void* session), {
  const canvas = Module.canvas;
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // Every finger to the game, in CSS pixels of the canvas. The page scrolls and zooms nothing
  // (touch-action: none); a touch the browser still may not cancel is left to it.
  const fingers = (phase) => (e) => {
    if (e.cancelable) e.preventDefault();
    const box = canvas.getBoundingClientRect();
    for (const t of e.changedTouches) _hunt_page_finger(session, t.identifier, phase, t.clientX - box.left, t.clientY - box.top);
  };
  canvas.addEventListener('touchstart', fingers(0), {passive: false});
  canvas.addEventListener('touchmove', fingers(1), {passive: false});
  canvas.addEventListener('touchend', fingers(2), {passive: false});
  canvas.addEventListener('touchcancel', fingers(2), {passive: false});
  // The runner's language on the game as it plays, for tests, benchmarks and bug reports:
  // Module.huntQuery('print scene') is "scene = menu 1\n" and takes only print lines;
  // Module.huntRun('set static GameMaster.LevelNo 6\nload PlayGame') takes any.
  const ask = (lines, questionsOnly) => {
    const size = lengthBytesUTF8(lines) + 1, text = _malloc(size);
    stringToUTF8(lines, text, size);
    const answer = UTF8ToString(_hunt_query(session, text, questionsOnly));
    _free(text);
    return answer;
  };
  Module.huntQuery = (lines) => ask(lines, 1);
  Module.huntRun = (lines) => ask(lines, 0);
  document.addEventListener('visibilitychange', () => _hunt_page_visibility(session, document.hidden ? 1 : 0));
  window.addEventListener('pagehide', () => _hunt_page_closing(session));
  const first = (event) => {
    window.removeEventListener('pointerdown', first, true);
    window.removeEventListener('touchend', first, true);
    const Context = window.AudioContext || window.webkitAudioContext;
    if (Context) {
      const context = new Context();
      const frames = 2048;
      const node = context.createScriptProcessor(frames, 0, 2);
      const buffer = _malloc(frames * 2 * 4);
      node.onaudioprocess = (e) => {
        const out = e.outputBuffer, n = out.length;
        _hunt_audio_render(session, buffer, n);
        const mixed = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + 2 * n);
        const left = out.getChannelData(0), right = out.getChannelData(1);
        for (let i = 0; i < n; ++i) {
          left[i] = mixed[2 * i];
          right[i] = mixed[2 * i + 1];
        }
      };
      node.connect(context.destination);
      context.resume().catch(() => {});
      Module.huntAudioContext = context;
      _hunt_audio_started(session, context.sampleRate);
    }
    if (event.pointerType === 'touch' || event.type === 'touchend') {
      const root = document.documentElement;
      const landscape = () => {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      };
      if (root.requestFullscreen && !document.fullscreenElement)
        Promise.resolve(root.requestFullscreen({navigationUI: 'hide'})).then(landscape).catch(() => {});
    }
  };
  window.addEventListener('pointerdown', first, true);
  window.addEventListener('touchend', first, true);
});

EM_JS(void, hunt_js_sound_paused, (int paused), {
  const context = Module.huntAudioContext;
  if (!context) return;
  (paused ? context.suspend() : context.resume()).catch(() => {});
});

EM_JS(void, hunt_js_save_storage, (), { Module.huntStorage.save(); });

EM_JS(void, hunt_js_open_url, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener');
});

EM_JS(void, hunt_js_finished, (), {
  document.body.classList.remove('playing');
  const status = document.getElementById('status');
  status.hidden = false;
  status.firstChild.textContent = 'The hunt is over';
  document.getElementById('detail').innerHTML = '<a href="" style="color:#f2e0b0">Hunt again</a>';
});

namespace hunt::web {

namespace {

constexpr const char* kPrefs = "/prefs/prefs.json";
// The most pixels the page draws a frame in; a larger screen gets the picture scaled up. A phone's
// screen at its full density (2400 x 1080 and more) costs its GPU more than the picture gains.
constexpr double kMaxPixels = 1600.0 * 900.0;
// The steps a hidden tab runs to open the hunt's pause panel: one physics step each.
constexpr double kPauseStep = Time::kFixedStep;
constexpr int kPauseSteps = 6;

std::vector<unsigned char> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// ================================================================================================
// The session
// ================================================================================================

class PageSession {
 public:
  explicit PageSession(std::unique_ptr<app::GameSession> game)
      : game_(std::move(game)),
        textures_(app::buildFilePath("main").parent_path() / "textures"),
        painter_(loadFont(font_), [this](const std::string& name) {
          const desktop::Texture& t = textures_.get(name);
          return paint::FramePainter::Picture{t.id, &t.blocks};
        }),
        audio_(app::buildFilePath("main").parent_path() / "sounds") {}

  WorldHost& world() { return game_->world(); }
  PageInput& input() { return input_; }
  WebAudio& audio() { return audio_; }

  void frame() {
    if (hidden_) return;
    const double now = emscripten_get_now();
    const double frameTime = last_ > 0 ? std::clamp((now - last_) / 1000.0, 1e-4, 0.1) : 1.0 / 60;
    last_ = now;
    resize();
    WorldHost& w = world();
    input_.apply(w, frameTime);
    w.step(frameTime);
    audio_.update(w);
    if (locked_ && !input_.wantsLock(w)) emscripten_exit_pointerlock();
    paint();
    syncStorageWhenSaved();
    if (w.quitRequested()) finish();
  }

  // A hidden tab gets no frames: the hunt's pause is stepped here, a physics step at a time, until
  // its panel shows; then the game stands still, muted, until the tab is back.
  void setHidden(bool hidden) {
    hidden_ = hidden;
    hunt_js_sound_paused(hidden ? 1 : 0);
    last_ = 0;  // the time away does not count
    WorldHost& w = world();
    input_.away(w, hidden);
    for (int i = 0; i < kPauseSteps && input_.pausingWhileAway() && !frameViewOf(w).panelShown(); ++i) {
      input_.apply(w, kPauseStep);
      w.step(kPauseStep);
    }
    if (hidden) saveNow();
  }

  void saveNow() {
    if (!game_) return;
    game_->prefs().save();
    syncStorageWhenSaved();
  }

  void setLocked(bool locked) {
    locked_ = locked;
    input_.pointerLockChanged(world(), locked);
  }
  bool locked() const { return locked_; }

  // Runner lines on the world as it stands, between two frames; with `questionsOnly` anything but a
  // print line is refused, so asking changes nothing.
  const std::string& query(const std::string& questions, bool questionsOnly) {
    answer_.clear();
    std::istringstream lines(questions);
    for (std::string line; questionsOnly && std::getline(lines, line);) {
      size_t first = line.find_first_not_of(" \t");
      if (first != std::string::npos && line.compare(first, 6, "print ") != 0 && line[first] != '#') {
        answer_ = "error: only print commands are answered";
        return answer_;
      }
    }
    std::ostringstream out;
    runner::Runner r(world(), out, 60);
    runner::addScriptCommands(r);
    if (auto problem = r.prepare(questions)) {
      answer_ = "error: line " + std::to_string(problem->line) + ": " + problem->message;
      return answer_;
    }
    r.run();
    answer_ = out.str();
    return answer_;
  }

  // Canvas pixels from an event's CSS pixels.
  Vec2 toCanvas(double cssX, double cssY) const { return {static_cast<float>(cssX * ratio_), static_cast<float>(cssY * ratio_)}; }

 private:
  static const paint::Font* loadFont(paint::Font& font) {
    std::string error;
    if (!font.load(readFile("/fonts/DejaVuSans-Bold.ttf"), error))
      writeDiagnosticToStderr(std::string("the font ") + paint::kFontFile + " " + error + "; text is not drawn");
    return &font;
  }

  void resize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    if (cssW * cssH * ratio * ratio > kMaxPixels) ratio = std::sqrt(kMaxPixels / (cssW * cssH));
    ratio_ = ratio;
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    Display& d = displayOf(world());
    if (d.width == w && d.height == h) return;
    emscripten_set_canvas_element_size("#canvas", w, h);
    d.width = w;
    d.height = h;
    input_.setSize({static_cast<float>(w), static_cast<float>(h)});
  }

  // The frame view of the step just run: its 3D draws, then its 2D commands.
  void paint() {
    WorldHost& w = world();
    const Display& d = displayOf(w);
    bool drawn = scene_.draw(w, d.width, d.height);
    painter_.paint(w, drawn);
  }

  // The store writes its file whole and renames it into place, so a new file (a new inode) is a save.
  void syncStorageWhenSaved() {
    struct stat s {};
    if (stat(kPrefs, &s) != 0) return;
    if (s.st_ino == savedInode_ && s.st_mtime == savedTime_) return;
    savedInode_ = s.st_ino;
    savedTime_ = s.st_mtime;
    hunt_js_save_storage();
  }

  // Quitting as the game does: the session's end is the quit-time save.
  void finish() {
    emscripten_cancel_main_loop();
    game_.reset();
    syncStorageWhenSaved();
    hunt_js_finished();
  }

  std::unique_ptr<app::GameSession> game_;
  paint::Font font_;  // before the painter, which draws with it
  desktop::TextureCache textures_;
  desktop::SceneRenderer scene_;
  paint::FramePainter painter_;
  PageInput input_;
  WebAudio audio_;
  double last_ = 0;
  double ratio_ = 1;
  bool hidden_ = false;
  bool locked_ = false;
  ino_t savedInode_ = 0;
  time_t savedTime_ = 0;
  std::string answer_;
};

}  // namespace hunt::web

// ================================================================================================
// The browser's events
// ================================================================================================

using hunt::web::PageSession;

void hunt_page_visibility(PageSession* session, int hidden) { session->setHidden(hidden != 0); }
void hunt_page_closing(PageSession* session) { session->saveNow(); }
void hunt_audio_started(PageSession* session, int sampleRate) { session->audio().start(sampleRate); }
void hunt_audio_render(PageSession* session, float* out, int frames) { session->audio().render(out, frames); }
const char* hunt_query(PageSession* session, const char* lines, int questionsOnly) {
  return session->query(lines, questionsOnly != 0).c_str();
}
void hunt_page_finger(PageSession* session, int id, int phase, double x, double y) {
  session->input().finger(session->world(), id, phase, session->toCanvas(x, y));
}

namespace hunt::web {

namespace {

// Keys the game uses are the game's; anything else (Tab, F5, F11) stays the browser's.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  static const char* const kGameKeys[] = {"KeyW", "KeyA", "KeyS", "KeyD", "ArrowUp", "ArrowDown", "ArrowLeft",
                                          "ArrowRight", "ShiftLeft", "ShiftRight", "Space", "Escape", "KeyF"};
  auto* s = static_cast<PageSession*>(user);
  const std::string code = e->code;
  if (std::find(std::begin(kGameKeys), std::end(kGameKeys), code) == std::end(kGameKeys)) return EM_FALSE;
  if (!e->repeat) s->input().key(code, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* s = static_cast<PageSession*>(user);
  Vec2 p = s->toCanvas(e->targetX, e->targetY);
  WorldHost& world = s->world();
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    s->input().mouseMove(world, p, s->toCanvas(e->movementX, e->movementY));
    return EM_FALSE;
  }
  const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  // In the hunt a click on the scene takes the pointer for looking, as in the window; the on-screen
  // buttons stay clickable. Where the browser refuses, dragging turns the view as a finger does.
  const bool onNothing = s->input().mouseButton(world, e->button, down, p);
  if (onNothing && !s->locked() && s->input().wantsLock(world)) emscripten_request_pointerlock("#canvas", EM_FALSE);
  return EM_TRUE;
}

EM_BOOL onPointerLock(int, const EmscriptenPointerlockChangeEvent* e, void* user) {
  static_cast<PageSession*>(user)->setLocked(e->isActive);
  return EM_FALSE;
}

void listen(PageSession* s) {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_TRUE, onKey);
  emscripten_set_mousedown_callback("#canvas", s, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_TRUE, onMouse);
  emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, s, EM_TRUE, onPointerLock);
  hunt_js_listen(s);
}

bool openContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.depth = EM_TRUE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) return false;
  emscripten_webgl_make_context_current(context);
  return true;
}

}  // namespace

// ================================================================================================
// Start
// ================================================================================================

int startPage(const std::string& build, const std::string& seed) {
  app::StartOptions options;
  options.build = build;
  options.prefs = kPrefs;
  options.drawn = true;  // the page paints every frame: the animals' legs swing as in the window
  if (!seed.empty() && !runner::parseSeed(seed, options.seed)) {
    writeDiagnosticToStderr(runner::kSeedProblem);
    return 2;
  }
  options.openUrl = [](std::string_view url) { hunt_js_open_url(std::string(url).c_str()); };
  if (!openContext()) {
    writeDiagnosticToStderr("this browser has no WebGL2; the hunt cannot be drawn");
    return 3;
  }
  app::Started started = app::startGame(options);
  if (!started.session) {
    if (!started.message.empty()) writeDiagnosticToStderr(started.message);
    return 3;
  }
  // The session lives as long as the page plays; it ends itself when the game quits.
  auto* session = new PageSession(std::move(started.session));
  listen(session);
  emscripten_set_main_loop_arg([](void* s) { static_cast<PageSession*>(s)->frame(); }, session, 0, EM_FALSE);
  return 0;
}

}  // namespace hunt::web
