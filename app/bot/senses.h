#pragma once
// What the bot may know of the game: what a player could see or hear through the screen. Every read
// the bot makes of the world goes through this one class, so its fairness can be reviewed here.
//
// It sees the animals inside the main camera's view that no collider hides (a line-of-sight ray to
// each), where its own view points, what the aim ray through the middle of the screen rests on, the
// HUD's labels, which panels are on screen, which buttons can be clicked, the rifle's muzzle flash,
// and the hit sounds (a head hit sounds unlike a body hit).
// Its one deed is a click on a button on screen, the way a finger would press it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace hunt::bot {

struct SeenAnimal {
  const SceneObject* id;  // identity only: the bot never reads through it
  Vec3 aimPoint;          // the middle of the body as it appears
  float distance;
};

// What the middle of the screen rests on.
enum class AimOn { Nothing, Body, Head };

class PlayerSenses {
 public:
  explicit PlayerSenses(World& world) : world_(world) {}

  std::string sceneName() const { return world_.sceneName(); }
  // Whether the object of that name is on screen (active in the hierarchy).
  bool shown(std::string_view name) const;
  // Whether the button of that name is on screen and takes clicks.
  bool clickable(std::string_view name) const;
  // The text of the label of that name, or nothing.
  std::optional<std::string> label(std::string_view name) const;

  // The view: where the eye is and the direction it looks; nothing without a main camera.
  struct View {
    Vec3 position;
    Vec3 forward;
    float verticalFov;  // degrees
    float aspect;       // width / height
  };
  std::optional<View> view() const;
  // Animals in view and in the open, nearest first.
  std::vector<SeenAnimal> animalsInSight() const;
  AimOn aimOn() const;
  // Clicks the button of that name as a finger would; false when it is not there to be clicked.
  bool click(std::string_view name);
  // Muzzle flashes that appeared since the last call: the shots the rifle fired.
  int newMuzzleFlashes();
  // Hit sounds heard since the last call; a hit on the head has a sound of its own.
  struct Heard {
    int hits = 0;
    int headHits = 0;
  };
  Heard newHitSounds();

 private:
  // A name, or a path ("HUD/Gameover/Menu") where a name is not unique.
  SceneObject* find(std::string_view name) const;
  bool inFrustum(const View& view, Vec3 point) const;
  bool inTheOpen(const View& view, const SceneObject& animal, Vec3 point) const;

  World& world_;
  // New objects of that name since the last call, remembered in `known`.
  std::vector<SceneObject*> appeared(std::string_view name, std::vector<Ref<SceneObject>>& known);

  std::vector<Ref<SceneObject>> flashesSeen_;
  std::vector<Ref<SceneObject>> hitSoundsHeard_;
};

// The root object tagged "Enemy" that `object` belongs to, or nullptr.
const SceneObject* animalOf(const SceneObject* object);

}  // namespace hunt::bot
