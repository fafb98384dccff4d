#pragma once
// The headless runner: executes a script of timed input and queries against a world at a fixed frame
// time. The whole script is checked before the first frame; a bad line runs nothing.
//
//   Runner runner(world, std::cout, 60);
//   if (auto problem = runner.prepare(text)) { ...line problem->line: problem->message... }
//   runner.run();

#include <functional>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/script_lines.h"
#include "engine/engine.h"

namespace hunt::runner {

class Runner;

struct Command {
  int line;
  std::vector<std::string> words;  // as written, the command's own words first
  size_t argsFrom;                 // index of the first argument in `words`
  const struct CommandDef* def;

  const std::string& arg(size_t i) const { return words[argsFrom + i]; }
  size_t argCount() const { return words.size() - argsFrom; }
};

struct CommandDef {
  std::vector<std::string> verb;  // one or two words: {"frames"}, {"print", "field"}
  std::string usage;
  size_t minArgs;
  size_t maxArgs;
  // Checks the arguments before anything runs; returns the problem, if any.
  std::function<std::optional<std::string>(const Command&, const Runner&)> check;
  std::function<void(const Command&, Runner&)> run;
  // How it meets the picture of the last frame (the frame view): whether it reads it (`click`,
  // `print draw`), and whether, given its words, it surely ends a frame unless the run stops, so that
  // a read after it sees a later frame. Headless, the runner builds the picture before a command
  // when a read follows before the next frame ends: it shows the world as that frame left it.
  bool readsPicture = false;
  std::function<bool(const Command&, const Runner&)> endsFrame = nullptr;
};

class Runner {
 public:
  Runner(WorldHost& world, std::ostream& out, double fps);

  // Adds a command to the language (later kinds of the engine bring their own).
  void addCommand(CommandDef def);
  // How one frame runs. By default the world steps by the fixed 1/fps, or by the frame time asked
  // for; the window runs its own frame (events, a step by the clock or by the time asked for,
  // drawing) and returns the frame time it used.
  using FrameRunner = std::function<double(std::optional<double> frameTime)>;
  void setFrameRunner(FrameRunner runFrame) { runFrame_ = std::move(runFrame); }
  // Hears every frame the runner stepped itself (not the window's), after it ran, with its time.
  void setFrameListener(std::function<void(double)> listener) { frameListener_ = std::move(listener); }
  // Hears every command just before it runs (a recorder keeps those that change the world).
  void setCommandObserver(std::function<void(const Command&)> observer) { commandObserver_ = std::move(observer); }
  std::optional<ScriptProblem> prepare(std::string_view scriptText);
  // Runs the prepared script until it ends or the game quits. False when a command failed at run time.
  bool run();

  // --- For command handlers ------------------------------------------------------------------------
  WorldHost& world() const { return world_; }
  double fps() const { return fps_; }
  void frames(long count);
  // `count` frames of `seconds` frame time each, as a recorded window ran them.
  void timedFrames(double seconds, long count);
  // Frames run so far; the first frame is 1.
  long frameNumber() const { return frameNumber_; }
  // A replay that starts in the middle of a session counts on from there.
  void setFrameNumber(long frames) { frameNumber_ = frames; }
  // Ends the run after this command, as a failed one (a replay that parted from its recording).
  void stopFailed() { failed_ = stopped_ = true; }
  // Whether a replay of another build or data runs anyway (`--force`).
  bool force() const { return force_; }
  void setForce(bool force) { force_ = force; }
  // Frames until `seconds` of frame time have passed.
  void wait(double seconds);
  // PATH: "A/B" from the root, "@Type" the first active object with that component, "#Tag" the first
  // active object with that tag, "*Name" the first object of that name, active or not.
  SceneObject* resolve(const Command& c, const std::string& path);
  // The same lookup without reporting a miss.
  SceneObject* lookUp(const std::string& path) const;
  // Whether the path searches active objects only ("@Type", "#Tag"), so that finding none is an
  // answer rather than a failure.
  static bool isSearch(const std::string& path) { return path[0] == '@' || path[0] == '#'; }
  // A path argument is checked at parse time as far as it can be: @Type must name a known type, and
  // #Tag and *Name must name something.
  std::optional<std::string> checkPath(const std::string& path) const;
  void print(const Command& c, const std::string& value);
  void fail(const Command& c, const std::string& message);
  bool stopped() const { return stopped_; }

 private:
  void stepOwn(double seconds) {
    world_.step(seconds);
    if (frameListener_) frameListener_(seconds);
  }
  const CommandDef* findDef(const std::vector<std::string>& words, size_t& argsFrom) const;
  void stopOnQuitSignal();
  // One frame, the window's or the runner's own (of the given time, else 1/fps); a frame that throws
  // stops the run.
  double runOneFrame(std::optional<double> frameTime);

  WorldHost& world_;
  std::ostream& out_;
  double fps_;
  FrameRunner runFrame_;
  std::function<void(const Command&)> commandObserver_;
  std::function<void(double)> frameListener_;
  std::deque<CommandDef> defs_;  // stable addresses: prepared commands point into it
  std::vector<Command> script_;
  std::vector<bool> settleBefore_;  // per command: the picture is read before the next frame ends
  long frameNumber_ = 0;
  bool force_ = false;
  bool failed_ = false;
  bool stopped_ = false;
};

// The commands every runner knows.
void addCoreCommands(Runner& runner);
// `ads NETWORK STATE` and `print ads`, for the simulated ad networks.
void addAdCommands(Runner& runner);
// `aim PATH` and `print draw`, for the player's view.
void addViewCommands(Runner& runner);
// `print enabled PATH TYPE`, `print rotation PATH` and `print clip PATH`.
void addInspectCommands(Runner& runner);
// `pointer X Y`, `pointer press|release`, `click-at X Y`, `click-label TEXT`, for the immediate-mode GUI.
void addPointerCommands(Runner& runner);

}  // namespace hunt::runner
