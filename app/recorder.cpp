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
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Recorder::Start Recorder::startOf(const app::StartOptions& options, std::optional<std::string> prefs, std::string dataId,
                                  std::optional<std::string> settings) {
  return Start{options.build,         options.scene,    options.seed,      options.displayWidth,
               options.displayHeight, std::move(prefs), std::move(settings), std::move(dataId)};
}

namespace {

// A file's content as header lines, `VERB line TEXT` a line each, or `VERB none` for no file.
std::string fileLines(const char* verb, const std::optional<std::string>& content) {
  if (!content) return std::string(verb) + " none\n";
  std::string out;
  std::string_view rest = *content;
  for (;;) {
    size_t end = rest.find('\n');
    out += std::string(verb) + " line " + scriptWord(rest.substr(0, end)) + "\n";
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  return out;
}

}  // namespace

Recorder::Recorder(WorldHost& world, Start start) : world_(world), width_(start.width), height_(start.height) {
  header_ = "replay " + std::to_string(kReplayFormat) + " build " + buildVersion() + " data " + start.dataId + "\n";
  header_ += "start --build " + scriptWord(start.build) + " --seed " + std::to_string(start.seed) + " --screen " +
             std::to_string(start.width) + "x" + std::to_string(start.height);
  if (start.scene) header_ += " --scene " + scriptWord(*start.scene);
  header_ += "\n";
  header_ += fileLines("prefs", start.prefs);
  header_ += fileLines("settings", start.settings);
  world_.input().driver().setObserver([this](const InputEvent& e) { input(e); });
}

Recorder::~Recorder() { world_.input().driver().setObserver(nullptr); }

void Recorder::line(std::string text) {
  flushFrames();
  flushLook();
  body_ += text;
  body_ += '\n';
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
    static const char* const kChanging[] = {"click", "call", "destroy", "load", "set", "ads", "aim", "quit", "screen"};
    for (const char* verb : kChanging)
      if (c.words[0] == verb) return recorder.command(c.words);
  });
}

void Recorder::frameRan(double seconds) {
  const Display& display = displayOf(world_);
  if (display.width != width_ || display.height != height_) {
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
    sinceDigest_ -= 1.0;
    line("digest " + formatDigest(stateDigest(world_)));
    endsWithDigest_ = true;
  }
}

std::string Recorder::text() {
  if (!endsWithDigest_) {
    line("digest " + formatDigest(stateDigest(world_)));
    endsWithDigest_ = true;
  }
  return header_ + body_;
}

bool Recorder::save(const fs::path& file, std::string& error, const std::string& note) {
  std::string all = text();
  if (!note.empty()) {
    size_t afterFirst = all.find('\n') + 1;
    all.insert(afterFirst, "# " + note + "\n");
  }
  if (file.extension() == ".gz") {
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
  out.close();
  if (!out) {
    error = "the replay " + file.string() + " cannot be written";
    return false;
  }
  return true;
}

}  // namespace hunt::runner
