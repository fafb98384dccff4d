/*
 * Turns a script's text into checked commands and carries them out one after another against a
 * world. Preparation matches each line to a registered command and tests its arguments, so the
 * handlers that run later use parsed numbers, types and fields without testing them again. What
 * can only be known while the game runs, such as whether an object exists, is reported by the
 * handler and marks the run failed without ending it. Every frame a command asks for goes through
 * one function, which lets a front end supply its own frame. Commands have to be registered before
 * a script is prepared, and prepared before it is run.
 */
#include "app/runner.h"

#include <cmath>
#include <stdexcept>

#include "app/option_values.h"
#include "app/quit_signals.h"
#include "app/run_command.h"

namespace hunt::runner {

Runner::Runner(WorldHost& world, std::ostream& out, double fps) : world_(world), out_(out), fps_(fps) {}

// Order matters twice: findDef() takes the first definition that fits, so a verb that begins
// another verb has to come after the longer one, and prepared commands keep pointers to the
// elements of defs_, so additions belong before prepare().
void Runner::addCommand(CommandDef def) { defs_.push_back(std::move(def)); }

// Compares the verb's words with the start of the line. `set field A B.c 1` matches the verb
// {"set", "field"} and sets argsFrom to 2, which leaves three arguments. argsFrom is written only
// on a match.
const CommandDef* Runner::findDef(const std::vector<std::string>& words, size_t& argsFrom) const {
  for (const CommandDef& d : defs_) {
    // Besides ruling out a line that is too short, this keeps words[i] below within range.
    if (d.verb.size() > words.size()) continue;
    bool match = true;
    for (size_t i = 0; i < d.verb.size(); ++i) match = match && words[i] == d.verb[i];
    if (match) {
      argsFrom = d.verb.size();
      return &d;
    }
  }
  return nullptr;
}

// All or nothing: the first problem is returned and script_ keeps what it had; it is replaced only
// once every line has passed. The checks see the world as it stands now, so they can test type and
// scene names but not objects that appear later.
std::optional<ScriptProblem> Runner::prepare(std::string_view scriptText) {
  std::optional<ScriptProblem> problem;
  std::vector<ScriptLine> lines = splitScript(scriptText, problem);
  if (problem) return problem;
  std::vector<Command> commands;
  for (ScriptLine& line : lines) {
    size_t argsFrom = 0;
    const CommandDef* def = findDef(line.words, argsFrom);
    if (!def) return ScriptProblem{line.number, "unknown command: " + line.words[0]};
    Command c{line.number, std::move(line.words), argsFrom, def};
    if (c.argCount() < def->minArgs || c.argCount() > def->maxArgs)
      return ScriptProblem{c.line, "expected: " + def->usage};
    // Runs after the argument count is known to be right, so a check may read its arguments by
    // index.
    if (def->check)
      if (auto why = def->check(c, *this)) return ScriptProblem{c.line, *why + " (" + def->usage + ")"};
    commands.push_back(std::move(c));
  }
  script_ = std::move(commands);
  settleBefore_.assign(script_.size(), false);
  // Walks backwards to mark each command before which the last frame's picture has to be built. In
  // `frames 1`, `press Fire1`, `click A`, the click reads the picture, so it is marked; the press
  // does not end the frame, so it is marked too; `frames 1` makes a new frame, so the mark stops
  // there. run() then builds the picture just before the press.
  for (size_t i = script_.size(); i-- > 0;) {
    const CommandDef& def = *script_[i].def;
    const bool readLater = i + 1 < script_.size() && settleBefore_[i + 1];
    // A definition without endsFrame counts as not ending the frame. endsFrame may look at the
    // arguments, which have passed their check by now: `frames 0` ends nothing and lets the mark
    // through.
    settleBefore_[i] = def.readsPicture || (readLater && !(def.endsFrame && def.endsFrame(script_[i], *this)));
  }
  return std::nullopt;
}

// A failed command does not end the run; the ones after it still execute and the result is false
// at the end. Only stopped_ or a quit request leaves the loop early.
bool Runner::run() {
  for (size_t i = 0; i < script_.size(); ++i) {
    const Command& c = script_[i];
    // Asked before each command as well as before each frame, so that a script that runs no frames
    // also ends on a signal.
    stopOnQuitSignal();
    if (stopped_ || world_.quitRequested()) break;
    try {
      // A headless frame leaves its picture unbuilt; it is built while the world is as the frame
      // left it, before this command can change what a later read would see.
      if (settleBefore_[i]) frameViewOf(world_).settled(world_);
      // The observer hears of a command before it runs, so ahead of any frame the command plays.
      if (commandObserver_) commandObserver_(c);
      c.def->run(c, *this);
    } catch (const std::exception& e) {
      // An exception becomes a failure of this script line. If it came out of a frame,
      // runOneFrame() has already set stopped_, so the loop ends at its next test.
      fail(c, std::string("the command failed: ") + e.what());
    }
  }
  return !failed_;
}

// A quit signal ends the run as the game's own quit would: the world quits, the session saves.
void Runner::stopOnQuitSignal() {
  if (app::QuitSignals::received()) world_.quit();
}

// Runs one frame and returns how many seconds it covered, which wait() adds up. A front end's
// runFrame_ takes the requested time, or nothing, and decides the length itself; without one, the
// frame lasts the requested time or 1/fps. The frame number goes up first, so a frame that throws
// is counted too.
double Runner::runOneFrame(std::optional<double> frameTime) {
  ++frameNumber_;
  try {
    if (runFrame_) return runFrame_(frameTime);
    const double seconds = frameTime.value_or(1.0 / fps_);
    stepOwn(seconds);
    return seconds;
  } catch (const std::exception& e) {
    // The world may be only partly advanced here, so no later command may run on it.
    stopped_ = true;
    throw std::runtime_error(std::string("a frame broke off half-way (") + e.what() + "); the run stops");
  }
}

// The comma expression polls for a signal before each frame, so a very large count can still be
// interrupted. After a quit the remaining frames are dropped and stopped_ keeps the rest of the
// script from running.
void Runner::frames(long count) {
  for (long i = 0; i < count && (stopOnQuitSignal(), !world_.quitRequested()); ++i) runOneFrame(std::nullopt);
  if (world_.quitRequested()) stopped_ = true;
}

// Like frames(), but each frame is asked to last `seconds` rather than the runner's usual time.
void Runner::timedFrames(double seconds, long count) {
  for (long i = 0; i < count && (stopOnQuitSignal(), !world_.quitRequested()); ++i) runOneFrame(seconds);
  if (world_.quitRequested()) stopped_ = true;
}

// At a fixed rate the frame count is worked out beforehand; with a front end's own frames the
// lengths are unknown until they have run, so they are summed. Zero seconds runs no frame either
// way.
void Runner::wait(double seconds) {
  if (!runFrame_) {
    // Enough frames of 1/fps to cover the time; the tolerance keeps 1.0 s at 60 fps at 60 frames.
    frames(static_cast<long>(std::ceil(seconds * fps_ - 1e-6)));
    return;
  }
  // The last frame may overshoot: waiting 0.02 s with frames of 0.016 s runs two, since 0.016 is
  // still short and 0.032 is not.
  for (double passed = 0; passed < seconds && (stopOnQuitSignal(), !world_.quitRequested());)
    passed += runOneFrame(std::nullopt);
  if (world_.quitRequested()) stopped_ = true;
}

// Tests only the form of a path and, for '@', that the type exists. Whether an object is there is
// left to the moment the command runs, because earlier commands may create or destroy it.
std::optional<std::string> Runner::checkPath(const std::string& path) const {
  if (path.empty()) return "an empty object path";
  if (path[0] == '@' && !world_.registry().find(path.substr(1)))
    return "no component type named " + path.substr(1);
  if (path[0] == '#' && path.size() == 1) return "an empty tag";
  if (path[0] == '*' && path.size() == 1) return "an empty object name";
  return std::nullopt;
}

// The path must have passed checkPath(): the first character is read without an emptiness test,
// and the type found for '@' is dereferenced directly. Gives null when no object matches.
SceneObject* Runner::lookUp(const std::string& path) const {
  if (path[0] == '@') return world_.findWithComponent(*world_.registry().find(path.substr(1)));
  if (path[0] == '#') return world_.findWithTag(path.substr(1));
  if (path[0] == '*') return world_.findByNameIncludingInactive(std::string_view(path).substr(1));
  return world_.findByPath(path);
}

// lookUp() with the missing object already reported as a failure, so a caller that gets null
// simply returns.
SceneObject* Runner::resolve(const Command& c, const std::string& path) {
  SceneObject* o = lookUp(path);
  if (!o) fail(c, "no object at " + path);
  return o;
}

// The label is the command line without its first word: `print pref Gold` gives a line starting
// `pref Gold = `.
void Runner::print(const Command& c, const std::string& value) {
  std::string label;
  for (size_t i = 1; i < c.words.size(); ++i) label += (i > 1 ? " " : "") + c.words[i];
  // One line whatever the value holds: a line break reads \n (a label's text, a field).
  std::string line = label + " = " + value;
  // One character becomes two, so the search goes on two places further, past what was just
  // written.
  for (size_t at = line.find_first_of("\r\n"); at != std::string::npos; at = line.find_first_of("\r\n", at + 2))
    line.replace(at, 1, line[at] == '\n' ? "\\n" : "\\r");
  out_ << line << '\n';
}

// Records the failure and names the script line, then returns; the caller has to leave its handler
// itself.
void Runner::fail(const Command& c, const std::string& message) {
  failed_ = true;
  world_.diagnose("script line " + std::to_string(c.line) + ": " + message);
}

// ================================================================================================
// The core commands
// ================================================================================================

namespace {


// Returns the problem, or nothing when the number is good; `min` itself is allowed.
std::optional<std::string> needNumber(const std::string& text, double min) {
  auto v = parseNumber(text);
  if (!v) return "\"" + text + "\" is not a number";
  if (*v < min) return "\"" + text + "\" is below " + formatNumber(min);
  return std::nullopt;
}

// "Type.Name" split, checked against the registry.
struct TypeMember {
  const TypeInfo* type = nullptr;
  std::string typeName, member;
};
// Splits at the first dot, so `A.b.c` gives the type `A` and the member `b.c`. Text with no dot,
// or with nothing before or after it, is refused. Only the text is handled here; callers look the
// names up.
std::optional<TypeMember> splitTypeMember(const std::string& text) {
  size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return std::nullopt;
  return TypeMember{nullptr, text.substr(0, dot), text.substr(dot + 1)};
}

// Passing this is what lets the field handlers dereference the split, the type and the field
// without testing them.
std::optional<std::string> checkField(const Runner& r, const std::string& text) {
  auto tm = splitTypeMember(text);
  if (!tm) return "\"" + text + "\" is not TYPE.FIELD";
  const TypeInfo* type = r.world().registry().find(tm->typeName);
  if (!type) return "no component type named " + tm->typeName;
  if (!type->field(tm->member)) return tm->typeName + " has no field " + tm->member;
  return std::nullopt;
}

std::optional<std::string> checkStatic(const Runner& r, const std::string& text) {
  auto tm = splitTypeMember(text);
  if (!tm) return "\"" + text + "\" is not TYPE.FIELD";
  if (!r.world().registry().findStatic(tm->typeName, tm->member)) return "no static field " + text;
  return std::nullopt;
}

std::optional<std::string> checkCommandName(const Runner& r, const std::string& text) {
  auto tm = splitTypeMember(text);
  if (!tm) return "\"" + text + "\" is not TYPE.OPERATION";
  const TypeInfo* type = r.world().registry().find(tm->typeName);
  if (!type) return "no component type named " + tm->typeName;
  if (!type->command(tm->member)) return tm->typeName + " has no command " + tm->member;
  return std::nullopt;
}

// A whole number is always taken as a build index, never as a name, and the `load` handler chooses
// the same way. With three scenes, 0 to 2 pass and 3 is refused.
std::optional<std::string> checkScene(const Runner& r, const std::string& text) {
  const auto& scenes = r.world().build().scenes;
  if (auto index = parseWhole(text)) {
    if (*index < 0 || *index >= static_cast<long>(scenes.size()))
      return "no scene with build index " + text + " in this build";
    return std::nullopt;
  }
  for (const SceneEntry& s : scenes)
    if (s.name == text) return std::nullopt;
  return "no scene named " + text + " in this build";
}

// Finds the component of TYPE on the object at PATH, saying what is missing.
Component* componentAt(const Command& c, Runner& r, const std::string& path, const std::string& typeMember) {
  // Expects a typeMember that passed its check, since the split and the type are dereferenced.
  // Null means that the object or the component is missing and that this has been reported.
  SceneObject* o = r.resolve(c, path);
  if (!o) return nullptr;
  auto tm = splitTypeMember(typeMember);
  Component* comp = o->getComponent(*r.world().registry().find(tm->typeName));
  if (!comp) r.fail(c, "object " + o->path() + " has no " + tm->typeName);
  return comp;
}


using Check = std::function<std::optional<std::string>(const Command&, const Runner&)>;

// Bounds the value to 1e30 either way, well inside a float's range, so that the conversion in
// axisValue() cannot overflow.
std::optional<std::string> checkAxisValue(const std::string& word) {
  if (auto why = needNumber(word, -1e30)) return why;
  if (*parseNumber(word) > 1e30) return "\"" + word + "\" is above 1e+30";
  return std::nullopt;
}

// Read as a float directly (within the bounds above), so a recorded value reads back exactly.
float axisValue(const std::string& word) {
  float value = 0;
  // The fallback for a word parseNumber() accepts but parseWord() does not; going through double
  // may round twice.
  if (!parseWord(word, value)) value = static_cast<float>(*parseNumber(word));
  return value;
}

// The index is captured by value because the returned check outlives this call.
Check pathArg(size_t i) {
  return [i](const Command& c, const Runner& r) { return r.checkPath(c.arg(i)); };
}

}  // namespace

void addCoreCommands(Runner& runner) {
  // Shorthand for commands with an exact argument count. It sets neither readsPicture nor
  // endsFrame, so commands that need one of them call addCommand() directly.
  auto add = [&](std::vector<std::string> verb, std::string usage, size_t args, Check check,
                 std::function<void(const Command&, Runner&)> run) {
    runner.addCommand({std::move(verb), std::move(usage), args, args, std::move(check), std::move(run)});
  };

  runner.addCommand({{"frames"}, "frames N", 1, 1,
                     [](const Command& c, const Runner&) -> std::optional<std::string> {
                       auto n = parseWhole(c.arg(0));
                       if (!n || *n < 0) return "\"" + c.arg(0) + "\" is not a whole number of frames";
                       if (*n > kMaxFrames)
                         return "\"" + c.arg(0) + "\" is more than " + std::to_string(kMaxFrames) + " frames";
                       return std::nullopt;
                     },
                     [](const Command& c, Runner& r) { r.frames(*parseWhole(c.arg(0))); }, false,
                     [](const Command& c, const Runner&) { return *parseWhole(c.arg(0)) > 0; }});

  // The frames a wait covers at the runner's rate are bounded like `frames N`; 1e300 seconds would
  // overflow. A wait that covers a frame at that rate runs one in the window too.
  runner.addCommand({{"wait"}, "wait SECONDS", 1, 1,
                     [](const Command& c, const Runner& r) -> std::optional<std::string> {
                       if (auto why = needNumber(c.arg(0), 0)) return why;
                       // The same sum as in Runner::wait(), compared as a double before anything
                       // is cast to long. At 60 frames a second the limit is about 35.8 million
                       // seconds.
                       if (std::ceil(*parseNumber(c.arg(0)) * r.fps() - 1e-6) > static_cast<double>(kMaxFrames))
                         return "\"" + c.arg(0) + "\" seconds are more than " + std::to_string(kMaxFrames) + " frames";
                       return std::nullopt;
                     },
                     [](const Command& c, Runner& r) { r.wait(*parseNumber(c.arg(0))); }, false,
                     [](const Command& c, const Runner& r) {
                       // Has to agree with the frame count in Runner::wait(): at 60 fps, 0.001 s
                       // rounds up to one frame and ends the current one, while 0 s gives none.
                       return std::ceil(*parseNumber(c.arg(0)) * r.fps() - 1e-6) >= 1;
                     }});

  // The input names have no check, here or in the other input commands, so any word passes
  // preparation.
  add({"press"}, "press NAME", 1, nullptr,
      [](const Command& c, Runner& r) { r.world().input().driver().press(c.arg(0)); });
  add({"release"}, "release NAME", 1, nullptr,
      [](const Command& c, Runner& r) { r.world().input().driver().release(c.arg(0)); });
  add({"tap"}, "tap NAME", 1, nullptr,
      [](const Command& c, Runner& r) { r.world().input().driver().tap(c.arg(0)); });
  add({"axis"}, "axis NAME VALUE", 2,
      [](const Command& c, const Runner&) { return checkAxisValue(c.arg(1)); },
      [](const Command& c, Runner& r) { r.world().input().driver().setAxis(c.arg(0), axisValue(c.arg(1))); });
  add({"typed"}, "typed KEY", 1, nullptr,
      [](const Command& c, Runner& r) { r.world().input().driver().typeKey(c.arg(0)); });
  // Both look axes at once: the line a recording writes for every turning frame.
  add({"look"}, "look X Y", 2,
      [](const Command& c, const Runner&) {
        if (auto why = checkAxisValue(c.arg(0))) return why;
        return checkAxisValue(c.arg(1));
      },
      [](const Command& c, Runner& r) {
        InputDriver& driver = r.world().input().driver();
        driver.setAxis("Mouse X", axisValue(c.arg(0)));
        driver.setAxis("Mouse Y", axisValue(c.arg(1)));
      });

  // A missing object or Button fails the run, while a button the player could not press is only
  // reported and the run can still succeed. The final `true` is readsPicture, which makes
  // prepare() mark where the picture has to be built.
  runner.addCommand({{"click"}, "click PATH", 1, 1, pathArg(0), [](const Command& c, Runner& r) {
    SceneObject* o = r.resolve(c, c.arg(0));
    if (!o) return;
    Button* button = o->getComponent<Button>();
    if (!button) return r.fail(c, "object " + o->path() + " has no Button");
    auto refuse = [&](const char* why) {
      r.world().diagnose("script line " + std::to_string(c.line) + ": " + o->path() + why + "; nothing ran");
    };
    // A player can press only what the last frame showed, where nothing lies over it.
    const FrameView& view = frameViewOf(r.world()).current(r.world());
    // The tests go from the button's own state to the picture, and the first that applies gives
    // the reason.
    if (!button->isActiveAndEnabled() || !button->interactable) return refuse(" is not clickable");
    if (!view.drawn(*button)) return refuse(" is not drawn");
    if (!view.clickPoint(*button)) return refuse(" is covered");
    button->click();
  }, true});

  // Runs the operation straight on the component, with none of the tests `click` makes on the
  // picture.
  add({"call"}, "call PATH TYPE.OPERATION", 2,
      [](const Command& c, const Runner& r) {
        if (auto why = r.checkPath(c.arg(0))) return why;
        return checkCommandName(r, c.arg(1));
      },
      [](const Command& c, Runner& r) {
        if (Component* comp = componentAt(c, r, c.arg(0), c.arg(1)))
          comp->type()->command(splitTypeMember(c.arg(1))->member)->run(*comp);
      });

  add({"destroy"}, "destroy PATH", 1, pathArg(0), [](const Command& c, Runner& r) {
    if (SceneObject* o = r.resolve(c, c.arg(0))) r.world().destroyNow(*o);
  });

  add({"load"}, "load NAME|INDEX", 1, [](const Command& c, const Runner& r) { return checkScene(r, c.arg(0)); },
      [](const Command& c, Runner& r) {
        // The cast to int loses nothing, because checkScene() has held the index below the number
        // of scenes.
        bool ok = parseWhole(c.arg(0)) ? r.world().loadSceneNow(static_cast<int>(*parseWhole(c.arg(0))))
                                        : r.world().loadSceneNow(c.arg(0));
        if (!ok) r.fail(c, "the scene did not load");
      });

  // Only asks the world to quit; run() sees the request before the next command and leaves the
  // rest of the script unrun.
  add({"quit"}, "quit", 0, nullptr, [](const Command&, Runner& r) { r.world().quit(); });

  // The value's syntax is checked beforehand, but whether it suits the field shows only on
  // assignment, so that problem fails the command at run time.
  add({"set", "field"}, "set field PATH TYPE.FIELD VALUE", 3,
      [](const Command& c, const Runner& r) {
        if (auto why = r.checkPath(c.arg(0))) return why;
        if (auto why = checkField(r, c.arg(1))) return why;
        return scriptValueProblem(c.arg(2));
      },
      [](const Command& c, Runner& r) {
        Component* comp = componentAt(c, r, c.arg(0), c.arg(1));
        if (!comp) return;
        std::string error;
        const FieldInfo* f = comp->type()->field(splitTypeMember(c.arg(1))->member);
        if (!f->assign(*comp, parseScriptValue(c.arg(2)), WorldPathResolver(r.world()), error))
          r.fail(c, c.arg(1) + ": " + error);
      });

  add({"set", "static"}, "set static TYPE.FIELD VALUE", 2,
      [](const Command& c, const Runner& r) {
        if (auto why = checkStatic(r, c.arg(0))) return why;
        return scriptValueProblem(c.arg(1));
      },
      [](const Command& c, Runner& r) {
        auto tm = splitTypeMember(c.arg(0));
        std::string error;
        // Static fields are read and written through the world's run state, so no object has to
        // exist.
        if (!r.world().registry().findStatic(tm->typeName, tm->member)->assign(r.world().runState(), parseScriptValue(c.arg(1)), error))
          r.fail(c, c.arg(0) + ": " + error);
      });

  add({"set", "pref"}, "set pref KEY TEXT", 2, nullptr,
      [](const Command& c, Runner& r) { r.world().prefs().setString(c.arg(0), c.arg(1)); });

  add({"set", "pref-int"}, "set pref-int KEY N", 2,
      [](const Command& c, const Runner&) -> std::optional<std::string> {
        auto n = parseWhole(c.arg(1));
        // setInt() takes an int, so the range is tested here, before the handler's cast could cut
        // the value.
        if (!n || *n < -2147483648L || *n > 2147483647L) return "\"" + c.arg(1) + "\" is not a 32-bit whole number";
        return std::nullopt;
      },
      [](const Command& c, Runner& r) { r.world().prefs().setInt(c.arg(0), static_cast<int>(*parseWhole(c.arg(1)))); });

  // Zero is accepted; a negative scale is refused.
  add({"set", "timescale"}, "set timescale X", 1, [](const Command& c, const Runner&) { return needNumber(c.arg(0), 0); },
      [](const Command& c, Runner& r) { r.world().setTimeScale(*parseNumber(c.arg(0))); });

  add({"print", "field"}, "print field PATH TYPE.FIELD", 2,
      [](const Command& c, const Runner& r) {
        if (auto why = r.checkPath(c.arg(0))) return why;
        return checkField(r, c.arg(1));
      },
      [](const Command& c, Runner& r) {
        if (Component* comp = componentAt(c, r, c.arg(0), c.arg(1)))
          r.print(c, comp->type()->field(splitTypeMember(c.arg(1))->member)->text(*comp));
      });

  add({"print", "static"}, "print static TYPE.FIELD", 1,
      [](const Command& c, const Runner& r) { return checkStatic(r, c.arg(0)); },
      [](const Command& c, Runner& r) {
        auto tm = splitTypeMember(c.arg(0));
        r.print(c, r.world().registry().findStatic(tm->typeName, tm->member)->text(r.world().runState()));
      });

  add({"print", "pref"}, "print pref KEY", 1, nullptr,
      [](const Command& c, Runner& r) { r.print(c, r.world().prefs().getString(c.arg(0))); });
  add({"print", "pref-int"}, "print pref-int KEY", 1, nullptr,
      [](const Command& c, Runner& r) { r.print(c, std::to_string(r.world().prefs().getInt(c.arg(0)))); });
  add({"print", "scene"}, "print scene", 0, nullptr, [](const Command& c, Runner& r) {
    r.print(c, r.world().sceneName() + " " + std::to_string(r.world().sceneIndex()));
  });
  add({"print", "active"}, "print active PATH", 1, pathArg(0), [](const Command& c, Runner& r) {
    // '@' and '#' only find active objects, so a missing one reads False rather than failing.
    if (Runner::isSearch(c.arg(0))) return r.print(c, formatBool(r.lookUp(c.arg(0)) != nullptr));
    if (SceneObject* o = r.resolve(c, c.arg(0))) r.print(c, formatBool(o->activeInHierarchy()));
  });
  add({"print", "count"}, "print count TAG", 1, nullptr,
      [](const Command& c, Runner& r) { r.print(c, std::to_string(r.world().countWithTag(c.arg(0)))); });
  add({"print", "label"}, "print label PATH", 1, pathArg(0), [](const Command& c, Runner& r) {
    SceneObject* o = r.resolve(c, c.arg(0));
    if (!o) return;
    if (Label* label = o->getComponent<Label>())
      r.print(c, label->text());
    else
      r.fail(c, "object " + o->path() + " has no Label");
  });
  add({"print", "position"}, "print position PATH", 1, pathArg(0), [](const Command& c, Runner& r) {
    if (SceneObject* o = r.resolve(c, c.arg(0))) r.print(c, formatVec3(o->transform().position()));
  });
  // Joins the positions with spaces on one line; when no object has the tag, the value is empty
  // and the command still succeeds.
  add({"print", "positions"}, "print positions TAG", 1, nullptr, [](const Command& c, Runner& r) {
    std::string list;
    for (SceneObject* o : r.world().findAllWithTag(c.arg(0)))
      list += (list.empty() ? "" : " ") + formatVec3(o->transform().position());
    r.print(c, list);
  });
  add({"print", "timescale"}, "print timescale", 0, nullptr,
      [](const Command& c, Runner& r) { r.print(c, formatNumber(r.world().timeScale())); });
  add({"print", "url"}, "print url", 0, nullptr,
      [](const Command& c, Runner& r) { r.print(c, r.world().lastUrl()); });
}

}  // namespace hunt::runner
