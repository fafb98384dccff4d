/*
 * Builds the text of a replay while a session runs. Input events, script commands and frame times
 * are appended to one growing body; runs of equal frames and mouse look are held back, and the
 * other lines flush them first, so the text keeps the order of play. A scene load captures a
 * checkpoint during the frame, and frameRan then places it as an offset into the body. Saving
 * joins either the session's header and the whole body, or a checkpoint's header and the body from
 * its offset on.
 */
#include "app/recorder.h"

#include <fstream>
#include <iterator>

#include "app/gzip_text.h"
#include "app/replay.h"
#include "app/runner.h"

namespace hunt::runner {

namespace fs = std::filesystem;

std::string scriptWord(std::string_view word) {
  bool plain = !word.empty() && word[0] != '#';
  for (char ch : word) plain = plain && ch != ' ' && ch != '\t' && ch != '"' && ch != '\\' && ch != '\r';
  if (plain) return std::string(word);
  std::string out = "\"";
  for (char ch : word) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

std::optional<std::string> Recorder::readPrefsFile(const fs::path& file) {
  std::error_code error;
  // No file and an empty file differ: the first gives nothing, the second an empty string. The
  // error code keeps a failed lookup from throwing.
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Recorder::Start Recorder::startOf(const app::StartOptions& options, std::optional<std::string> prefs, std::string dataId,
                                  std::optional<std::string> settings) {
  // Filled by position, so this list must follow the order of Start's fields; prefs and settings
  // share a type and would swap unnoticed.
  return Start{options.build,         options.scene,    options.seed,      options.displayWidth,
               options.displayHeight, std::move(prefs), std::move(settings), std::move(dataId), std::nullopt};
}

namespace {

// A file's content as header lines, `VERB line TEXT` a line each, or `VERB none` for no file.
std::string fileLines(const char* verb, const std::optional<std::string>& content) {
  if (!content) return std::string(verb) + " none\n";
  std::string out;
  // A final newline survives as one more empty line: "a\nb\n" gives the texts a, b and "", which
  // readReplayHeader joins into the same bytes. Empty content still gives one line, which sets it
  // apart from none.
  std::string_view rest = *content;
  for (;;) {
    size_t end = rest.find('\n');
    out += std::string(verb) + " line " + scriptWord(rest.substr(0, end)) + "\n";
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  return out;
}

// The header's lines after the first: how the session (or the part of it from a checkpoint) starts.
std::string startLines(const Recorder::Start& start) {
  std::string out = "start --build " + scriptWord(start.build) + " --seed " + std::to_string(start.seed) + " --screen " +
                    std::to_string(start.width) + "x" + std::to_string(start.height);
  if (start.scene) out += " --scene " + scriptWord(*start.scene);
  out += "\n";
  out += fileLines("prefs", start.prefs);
  out += fileLines("settings", start.settings);
  if (start.checkpoint) out += "checkpoint line " + scriptWord(*start.checkpoint) + "\n";
  return out;
}

// A replay that starts at a checkpoint needs one this far back at least, so that it is what F9 asks for.
constexpr double kSecondsPerMinute = 60;

}  // namespace

Recorder::Recorder(WorldHost& world, Start start)
    : world_(world), width_(start.width), height_(start.height), build_(start.build), dataId_(start.dataId),
      seed_(start.seed) {
  header_ = firstLine(start.checkpoint.has_value()) + startLines(start);
  // Both observers hold this object's address, so it cannot be copied and the world must outlive
  // it; the destructor unhooks them.
  world_.input().driver().setObserver([this](const InputEvent& e) { input(e); });
  world_.setSceneLoadObserver([this](World&, int sceneIndex) { sceneLoad(sceneIndex); });
}

Recorder::~Recorder() {
  world_.input().driver().setObserver(nullptr);
  world_.setSceneLoadObserver(nullptr);
}

// A replay that starts from the session's start keeps the format before checkpoints, which it needs
// nothing of.
std::string Recorder::firstLine(bool checkpoint) const {
  return "replay " + std::to_string(checkpoint ? kReplayFormat : kReplayFormat - 1) + " build " + buildVersion() +
         " data " + dataId_ + "\n";
}

// Only the game's own loads, at the end of a frame: a load between frames is a script's `load`, which
// the recording already holds as a line.
void Recorder::sceneLoad(int sceneIndex) {
  if (!world_.inFrame()) return;
  std::string why;
  // The result waits in pending_ until the frame has been counted. A second load in the same frame
  // replaces the first, and a refusal leaves only its reason, which lastText can report.
  std::optional<std::string> state = world_.captureCheckpoint(sceneIndex, why);
  pending_.reset();
  if (!state) {
    refused_ = "the load of scene \"" + world_.build().scenes[static_cast<size_t>(sceneIndex)].name + "\" could not be one: " + why;
    return;
  }
  const Display& display = displayOf(world_);
  // Screen size, preferences and settings are read now, not taken from the session's start,
  // because a replay from this point needs them as they are at this moment.
  Start start{build_, world_.build().scenes[static_cast<size_t>(sceneIndex)].name, seed_, display.width, display.height,
              prefsFileText(world_.prefs()), playerSettings(world_).fileText(), dataId_, std::move(*state)};
  pending_ = Checkpoint{startLines(start), 0, 0, 0, *start.scene};
}

// Placed after the frame that loaded, with a digest that checks the restored world at once. Only the
// newest checkpoint a minute back and those after it can serve a later F9.
void Recorder::keepCheckpoint() {
  Checkpoint c = std::move(*pending_);
  pending_.reset();
  // The earlier frames must be in the body before its size is taken, or they would land behind the
  // cut. The digest goes after the cut, so a replay from here begins with it, even if frameRan
  // wrote one just before.
  flushFrames();
  c.bodyAt = body_.size();
  line("digest " + formatDigest(stateDigest(world_)));
  endsWithDigest_ = true;
  c.frames = frames_;
  c.seconds = seconds_;
  // With checkpoints at 10, 50 and 100 s and the session at 115 s, the ages are 105, 65 and 15;
  // the last one of at least 60 has index 1, so only the first is dropped. When none is old
  // enough, all stay.
  size_t keepFrom = 0;
  for (size_t i = 0; i < checkpoints_.size(); ++i)
    if (seconds_ - checkpoints_[i].seconds >= kSecondsPerMinute) keepFrom = i;
  checkpoints_.erase(checkpoints_.begin(), checkpoints_.begin() + static_cast<long>(keepFrom));
  checkpoints_.push_back(std::move(c));
}

void Recorder::line(std::string text) {
  flushFrames();
  flushLook();
  body_ += text;
  body_ += '\n';
  // A caller that has just written a digest sets this to true again afterwards.
  endsWithDigest_ = false;
}

void Recorder::flushFrames() {
  if (runCount_ == 0) return;
  body_ += "frame " + formatNumber(runSeconds_);
  if (runCount_ > 1) body_ += " " + std::to_string(runCount_);
  body_ += '\n';
  runCount_ = 0;
}

// The look axes change together in nearly every turning frame: one short line for both.
void Recorder::flushLook() {
  if (!lookPending_) return;
  lookPending_ = false;
  body_ += "look " + formatNumber(look_.x) + " " + formatNumber(look_.y) + "\n";
}

void Recorder::input(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  // Between two written lines only the last value of an axis counts, and an axis that did not move
  // repeats its old value.
  if (e.kind == Kind::Axis && (e.name == "Mouse X" || e.name == "Mouse Y")) {
    (e.name == "Mouse X" ? look_.x : look_.y) = e.value;
    if (!lookPending_) flushFrames();  // the frames that ran before it, then the look
    lookPending_ = true;
    endsWithDigest_ = false;
    return;
  }
  switch (e.kind) {
    case Kind::Press: return line("press " + scriptWord(e.name));
    case Kind::Release: return line("release " + scriptWord(e.name));
    case Kind::Tap: return line("tap " + scriptWord(e.name));
    case Kind::Axis: return line("axis " + scriptWord(e.name) + " " + formatNumber(e.value));
    case Kind::Pointer: return line("pointer " + formatNumber(e.position.x) + " " + formatNumber(e.position.y));
    case Kind::PointerDown: return line(e.value != 0 ? "pointer press" : "pointer release");
    case Kind::PointerTap: return line("pointer tap");
    case Kind::TypedKey: return line("typed " + scriptWord(e.name));
  }
}

void Recorder::command(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + scriptWord(w);
  line(std::move(text));
}

void recordScriptCommands(Runner& runner, Recorder& recorder) {
  runner.setCommandObserver([&recorder](const Command& c) {
    // A command that changes the world without passing through the input driver belongs in this
    // list, or a replay would miss the change.
    static const char* const kChanging[] = {"click", "call", "destroy", "load", "set", "ads", "aim", "quit", "screen"};
    for (const char* verb : kChanging)
      if (c.words[0] == verb) return recorder.command(c.words);
  });
}

void Recorder::frameRan(double seconds) {
  const Display& display = displayOf(world_);
  if (display.width != width_ || display.height != height_) {
    // This frame is not in the run yet, so a new screen size and the pending look are written
    // ahead of it, and a replay applies them before it runs the frame.
    width_ = display.width, height_ = display.height;
    line("screen " + std::to_string(width_) + "x" + std::to_string(height_));
  }
  flushLook();
  if (runCount_ > 0 && seconds != runSeconds_) flushFrames();
  runSeconds_ = seconds;
  ++runCount_;
  ++frames_;
  seconds_ += seconds;
  endsWithDigest_ = false;
  sinceDigest_ += seconds;
  if (sinceDigest_ >= 1.0) {
    // The remainder is carried over: two frames of 0.75 s reach 1.5, write a digest and leave 0.5,
    // so the next frame reaches 1.25 and writes another.
    sinceDigest_ -= 1.0;
    line("digest " + formatDigest(stateDigest(world_)));
    endsWithDigest_ = true;
  }
  if (pending_) keepCheckpoint();
}

std::string Recorder::text() {
  // While this flag is set nothing is held back, so a second call without new play adds nothing.
  if (!endsWithDigest_) {
    line("digest " + formatDigest(stateDigest(world_)));
    endsWithDigest_ = true;
  }
  return header_ + body_;
}

namespace {

std::string withNote(std::string all, const std::string& note) {
  if (!note.empty()) all.insert(all.find('\n') + 1, "# " + note + "\n");
  return all;
}

}  // namespace

bool Recorder::save(const fs::path& file, std::string& error, const std::string& note) {
  return write(file, withNote(text(), note), error);
}

std::string Recorder::lastText(double seconds, Saved& saved) {
  std::string all = text();
  saved = Saved{};
  if (seconds_ <= seconds) return all;
  const Checkpoint* from = nullptr;
  // Later matches replace earlier ones, so the newest checkpoint that is old enough remains. At
  // 200 s, asked for 60, checkpoints at 70, 130 and 170 s give the one at 130, a replay of 70 s.
  for (const Checkpoint& c : checkpoints_)
    if (seconds_ - c.seconds >= seconds) from = &c;
  if (!from) {
    saved.why = refused_.empty() ? "no scene load lies that far back" : refused_;
    return all;
  }
  saved = Saved{false, from->frames, from->seconds, from->scene, ""};
  return firstLine(true) + from->header + body_.substr(from->bodyAt);
}

std::optional<Recorder::Saved> Recorder::saveLast(double seconds, const fs::path& file, std::string& error,
                                                  const std::string& note) {
  Saved saved;
  std::string all = lastText(seconds, saved);
  if (!write(file, withNote(std::move(all), note), error)) return std::nullopt;
  return saved;
}

bool Recorder::write(const fs::path& file, std::string all, std::string& error) {
  if (file.extension() == ".gz") {
    // Packed in memory before the file is opened, so a failure here leaves an older file as it
    // was.
    std::string packed;
    if (!gzipText(all, packed, error)) {
      error = "the replay " + file.string() + " cannot be written: " + error;
      return false;
    }
    all = std::move(packed);
  }
  std::error_code ignored;
  if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << all;
  // Closed before the check, because buffered bytes may fail to reach the file only now.
  out.close();
  if (!out) {
    error = "the replay " + file.string() + " cannot be written";
    return false;
  }
  return true;
}

}  // namespace hunt::runner
