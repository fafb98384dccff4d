#pragma once
// Records a session as a replay (the format is in replay.h): it hears every input change the world's
// input driver queues, and the host tells it each frame's time after the frame ran. A frame with
// nothing new costs nothing but its time, and frames of the same time merge into one line; a digest
// of the world's state follows every second of play.
//
//   Recorder recorder(world, start);        // from now on the driver's changes are kept
//   ...window frame: events, world.step(dt)...
//   recorder.frameRan(dt);
//   recorder.save("session.hunt", error);   // the whole session so far, ending with a digest
//   recorder.saveLast(60, "f9.hunt", error); // its last minute, from a checkpoint at a scene load
//
// At every scene load the game makes inside a frame the recorder asks the world for a checkpoint
// (WorldHost::captureCheckpoint) and marks the place in the session where a replay could start from
// it, with a digest right there; it keeps the newest one that lies far enough back and those after it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "engine/engine.h"

namespace hunt::runner {

class Recorder {
 public:
  struct Start {
    std::string build = "main";
    std::optional<std::string> scene;
    std::uint32_t seed = 1;
    int width = 1920, height = 1080;
    std::optional<std::string> prefs;  // the preference file's bytes at the start; nothing: no file
    // The settings file's bytes at the start (what the options screen shows); nothing: the defaults.
    std::optional<std::string> settings;
    std::string dataId;                // dataVersion() of the build
    // A replay that starts at a scene load: the checkpoint it starts from (its header's lines).
    std::optional<std::string> checkpoint;
  };

  // How a session that starts with these options starts.
  static Start startOf(const app::StartOptions& options, std::optional<std::string> prefs, std::string dataId,
                       std::optional<std::string> settings = std::nullopt);

  Recorder(WorldHost& world, Start start);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // A script command that changes the world outside the input driver (`set`, `call`, `click`, ...),
  // as its words.
  void command(const std::vector<std::string>& words);
  // Called after each frame with the frame time it ran.
  void frameRan(double seconds);

  // The whole session so far, ending with a digest of the world as it is now.
  std::string text();
  bool save(const std::filesystem::path& file, std::string& error, const std::string& note = "");

  // What saveLast wrote: from which frame and second of the session, or the whole session and why.
  struct Saved {
    bool whole = true;
    long fromFrame = 0;
    double fromSeconds = 0;
    std::string scene;  // the scene whose load it starts at
    std::string why;    // when whole though longer: why no checkpoint served
  };
  // The last `seconds` of the session (at least): from the newest checkpoint that lies that far back,
  // or the whole session when it is shorter or no checkpoint lies that far back.
  std::optional<Saved> saveLast(double seconds, const std::filesystem::path& file, std::string& error,
                                const std::string& note = "");
  // The replay saveLast would write, as text.
  std::string lastText(double seconds, Saved& saved);
  long frames() const { return frames_; }
  double seconds() const { return seconds_; }
  std::size_t bytes() const { return header_.size() + body_.size(); }

  // A file's bytes, or nothing when there is none (the preference and settings files, read before
  // the game starts).
  static std::optional<std::string> readPrefsFile(const std::filesystem::path& file);

 private:
  // A place where a replay can start: a scene load's checkpoint and the header that starts there.
  struct Checkpoint {
    std::string header;     // up to its `checkpoint line`, after the first line
    size_t bodyAt = 0;      // where its frames begin in body_
    long frames = 0;        // frames of the session before it
    double seconds = 0;
    std::string scene;
  };
  void sceneLoad(int sceneIndex);
  void keepCheckpoint();
  static bool write(const std::filesystem::path& file, std::string all, std::string& error);
  std::string firstLine(bool checkpoint) const;

  void line(std::string text);
  void flushFrames();
  void flushLook();
  void input(const InputEvent& e);

  WorldHost& world_;
  std::string header_, body_;
  double runSeconds_ = 0;  // the frame time of the frames not yet written
  long runCount_ = 0;
  long frames_ = 0;
  double seconds_ = 0;
  double sinceDigest_ = 0;
  bool endsWithDigest_ = false;
  Vec2 look_{};  // "Mouse X" and "Mouse Y" as the game has them
  bool lookPending_ = false;
  int width_ = 0, height_ = 0;
  std::string build_, dataId_;
  std::uint32_t seed_ = 1;
  std::optional<Checkpoint> pending_;  // taken in this frame, placed once it has run
  std::vector<Checkpoint> checkpoints_;
  std::string refused_;                // why the last scene load gave no checkpoint
};

class Runner;
// Keeps the runner's world-changing commands in the recording (input commands reach it through the
// input driver already).
void recordScriptCommands(Runner& runner, Recorder& recorder);

// A word as the script reads it back: quoted (with backslashes before quotes and backslashes) when it
// holds a space, a quote, a backslash or a leading '#', or is empty.
std::string scriptWord(std::string_view word);

}  // namespace hunt::runner
