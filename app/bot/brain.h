#pragma once
// The hunter's hands: from what the senses report, one frame's input: look axes within the profile's
// turn rate (the view's real angular speed, yaw and pitch together), walking and turning to search
// when nothing is in sight, the scope, and the trigger pulled only while the aim rests where the hand
// means it to.
//
// Turning is closed-loop, like a hand on a mouse: the brain learns how far the view turns per unit of
// look input from what it saw last frame, so it needs to know nothing of the game's sensitivity. Its
// first guess is a fast mouse, so its first moves are small ones.

#include <optional>
#include <random>
#include <string>

#include "app/bot/senses.h"

namespace hunt::bot {

// How a kind of player plays. The README's bot section lists both profiles' numbers.
struct Profile {
  std::string name = "expert";
  float turnRate = 240;      // degrees a second at most, measured on the view, yaw and pitch together
  double reaction = 0;       // seconds from first seeing an animal to moving on it
  float aimWander = 0;       // degrees the aim is off when it first comes on an animal
  double settle = 0.2;       // seconds in which the wander halves while the aim is held
  float aimFloor = 0;        // degrees of wander that never settles
  float leadError = 0;       // a moving animal is led by its speed times 1 ± this
  float fireCone = 0.6f;     // degrees off the intended point within which the trigger is pulled
  bool waitsForCrosshair = true;  // pulls only while the crosshair shows on the animal
  double betweenShots = 0;   // seconds between two pulls (0: holds the trigger)
  float walkBeyond = 200;    // an animal judged farther than this is walked towards before the shot
  float headWithin = 150;    // aims for the head when it shows and the animal is judged nearer
  double lookEvery = 0.05;   // seconds between two looks over the field: a person's attention
  float bulletSpeed = 300;   // what a hunter learns of the rifle: how far to lead a running animal
};

Profile expertProfile();
Profile casualProfile();
// "expert" or "casual"; nothing for another name.
std::optional<Profile> profileNamed(const std::string& name);

// What the hands did this frame, for the report.
struct FrameDeeds {
  int shots = 0;
  int hits = 0;
  int headshots = 0;
  float turnRate = 0;  // degrees a second the view turned since the last frame, as measured
};

class HuntBrain {
 public:
  explicit HuntBrain(Profile profile = {}, std::uint32_t seed = 1) : profile_(std::move(profile)), random_(seed) {}

  // Reads the senses and sets the input of the next frame. `dt` is the frame time.
  FrameDeeds think(PlayerSenses& senses, InputDriver& input, double dt);
  // A new level: the scope is down, nothing is tracked.
  void reset();
  const Profile& profile() const { return profile_; }

 private:
  struct Angles {
    float yaw, pitch;  // degrees
  };
  static Angles anglesOf(Vec3 direction);
  float measureTurn(Vec3 forward, double dt);
  void learnSensitivity(Angles now, double dt);
  void turnTowards(Angles now, Angles want, InputDriver& input, double dt, float share = 1);
  void search(PlayerSenses& senses, Angles now, InputDriver& input, double dt);
  void aimAndFire(PlayerSenses& senses, const SeenAnimal& target, const PlayerSenses::View& view, Angles now,
                  InputDriver& input, double dt, bool freshLook);
  void setScope(bool up, InputDriver& input);
  void setTrigger(bool held, InputDriver& input);
  void walk(bool on, InputDriver& input);
  Vec3 lead(const SeenAnimal& target, Vec3 eye, bool freshLook);
  void newTarget(const SeenAnimal& target);
  // Takes in the field when a look is due; true when it did.
  bool look(PlayerSenses& senses, double dt);
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

  Profile profile_;
  std::mt19937 random_;
  // Degrees the view turned per unit of axis per second, learnt from what the view did.
  float yawGain_ = 2000, pitchGain_ = 2000;
  std::optional<Angles> lastAngles_;
  std::optional<Vec3> lastForward_;
  float lastAxisX_ = 0, lastAxisY_ = 0;
  const SceneObject* target_ = nullptr;
  std::optional<Vec3> lastTargetPoint_;
  Vec3 targetVelocity_{};
  float leadFactor_ = 1;
  double reactionLeft_ = 0, onTargetFor_ = 0, sinceShot_ = 1e9;
  Angles wander_{0, 0};
  bool scopeUp_ = false;
  bool triggerHeld_ = false;
  bool walking_ = false;
  std::vector<SeenAnimal> seen_;  // what the last look took in
  bool looked_ = false;
  double sinceLook_ = 0, lookGap_ = 0;
  double unseenFor_ = 0;     // seconds with nothing in sight
  double searchTurned_ = 0;  // degrees turned in the current search sweep
};

}  // namespace hunt::bot
