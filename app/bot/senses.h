#pragma once
// What the bot may know of the game: what a player could see or hear through the screen and the
// speakers. Every read the bot makes of the world goes through this one class, so its fairness can be
// reviewed here.
//
// Sight: an animal is seen when its body (or its head) is drawn on screen and not hidden: inside the
// view, inside the clear circle of the scope picture while that picture is drawn, nearer than the fog's
// end, at least a pixel or two tall, and with nothing between the eye and it (terrain, cover and other
// animals stop the line of sight as they stop a bullet). Its distance is judged, as a person judges
// it, from how tall it looks on screen in whole pixels against how tall an animal of its kind is.
// Hearing: the calls and footsteps an animal's audio sources play, by direction and loudness.
// Besides: where its own view points, what the middle of the screen rests on, the HUD's labels, which
// panels are on screen, which buttons can be clicked, the minimap's dots, the muzzle flash and the
// hit sounds (a head hit sounds unlike a body hit). Its one deed is a click on a button on screen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace hunt::bot {

struct SeenAnimal {
  const SceneObject* id;  // identity only: the bot never reads through it
  Vec3 direction;         // unit, from the eye to the middle of what shows of it
  float pixels;           // how tall it looks on screen
  float distance;         // judged from that
  bool headShows = false;
  Vec3 headDirection{};   // unit, from the eye to its head, when the head shows
  // Where it appears to stand: the eye plus the direction times the judged distance.
  Vec3 seenAt(Vec3 eye) const { return eye + direction * distance; }
};

// A sound an animal makes, as the ears take it: from where and how loud (1 at the source).
struct HeardSound {
  Vec3 direction;
  float loudness;
};

// An animal's dot on the minimap: its direction on the ground from the player, and how far the map
// shows it (dots farther than the map's range sit on its rim).
struct MapDot {
  Vec3 direction;  // unit, horizontal
  float distance;
  bool onRim;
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
  // Animals in sight, nearest (as judged) first. Whether the head shows is looked at only for those
  // judged nearer than `lookForHeadWithin`, and for those whose body is hidden.
  std::vector<SeenAnimal> animalsInSight(float lookForHeadWithin) const;
  // Sounds the animals make that are loud enough to hear.
  std::vector<HeardSound> animalSounds() const;
  // The minimap's dots, while the minimap is on screen; empty otherwise.
  std::vector<MapDot> mapDots() const;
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
  // Where a point falls on the screen, in pixels from the top left; nothing behind the eye.
  std::optional<Vec2> onScreen(const View& view, Vec3 point) const;
  // Whether a point on screen is drawn in the clear: inside the scope's glass while the scope
  // picture is drawn, anywhere on screen otherwise.
  bool inClearView(Vec2 screen) const;
  // Whether the line from the eye to `point` reaches the animal before anything else.
  bool inTheOpen(const View& view, const SceneObject& animal, Vec3 point) const;
  // How far the eye sees through the fog of where it stands.
  float sightRange(const View& view) const;

  World& world_;
  // New objects of that name since the last call, remembered in `known`.
  std::vector<SceneObject*> appeared(std::string_view name, std::vector<Ref<SceneObject>>& known);

  std::vector<Ref<SceneObject>> flashesSeen_;
  std::vector<Ref<SceneObject>> hitSoundsHeard_;
};

// The root object tagged "Enemy" that `object` belongs to, or nullptr.
const SceneObject* animalOf(const SceneObject* object);

}  // namespace hunt::bot
