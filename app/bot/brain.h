#pragma once
// The hunter's hands: from what the senses report, one frame's input: look axes at a bounded turn
// rate, walking when nothing is in sight or in range, the scope, and the trigger held only while the
// crosshair rests on an animal.
//
// Turning is closed-loop, like a hand on a mouse: the brain learns how far the view turns per unit of
// look input from what it saw last frame, so it needs to know nothing of the game's sensitivity.

#include <optional>

#include "app/bot/senses.h"

namespace hunt::bot {

struct BrainSettings {
  float turnRate = 240;      // degrees a second at most: a brisk mouse hand, never a snap
  float fireCone = 0.6f;     // degrees off target within which the scope goes up
  float walkBeyond = 260;    // an animal farther than this is walked towards
  float bulletSpeed = 300;   // what a hunter learns of the rifle: how far to lead a running animal
  double lookEvery = 0.05;   // seconds between two looks over the field: a person's attention
};

// What the hands did this frame, for the report.
struct FrameDeeds {
  int shots = 0;
  int hits = 0;
  int headshots = 0;
};

class HuntBrain {
 public:
  explicit HuntBrain(BrainSettings settings = {}) : settings_(settings) {}

  // Reads the senses and sets the input of the next frame. `dt` is the frame time.
  FrameDeeds think(PlayerSenses& senses, InputDriver& input, double dt);
  // A new level: the scope is down, nothing is tracked.
  void reset();

 private:
  struct Angles {
    float yaw, pitch;  // degrees
  };
  static Angles anglesOf(Vec3 direction);
  void learnSensitivity(Angles now, double dt);
  void turnTowards(Angles now, Angles want, InputDriver& input, double dt);
  void search(Angles now, InputDriver& input, double dt);
  void setScope(bool up, InputDriver& input);
  void setTrigger(bool held, InputDriver& input);
  Vec3 lead(const SeenAnimal& target, Vec3 eye, bool freshLook);
  // Takes in the field when a look is due; true when it did.
  bool look(PlayerSenses& senses, double dt);

  BrainSettings settings_;
  // Degrees the view turned per unit of axis per second, learnt; the first guess is refined at once.
  float yawGain_ = 120, pitchGain_ = 120;
  std::optional<Angles> lastAngles_;
  float lastAxisX_ = 0, lastAxisY_ = 0;
  const SceneObject* target_ = nullptr;
  std::optional<Vec3> lastTargetPoint_;
  Vec3 targetVelocity_{};
  bool scopeUp_ = false;
  bool triggerHeld_ = false;
  std::vector<SeenAnimal> seen_;  // what the last look took in
  bool looked_ = false;
  double sinceLook_ = 0, lookGap_ = 0;
  double unseenFor_ = 0;   // seconds with nothing in sight
  double searchTurned_ = 0;  // degrees turned in the current search sweep
};

}  // namespace hunt::bot
