/*
 * Answers what a player could see, hear or click, from the state of the world at the moment of the
 * call. Sight starts from view(), and each animal is then tested for range, apparent size, place
 * on screen, scope glass and a free line of sight. Reads of panels, buttons and labels go through
 * find() and check for themselves that the object is active. Most calls keep nothing, but the
 * muzzle flash and hit sound counters remember the objects already reported, so each call uses up
 * what it returns.
 */
#include "app/bot/senses.h"

#include <algorithm>
#include <cmath>

#include "game/common/scene_names.h"

namespace hunt::bot {

namespace {

// The rifle's aim reaches this far; past it nothing is worth seeing.
constexpr float kAimRange = 1000;
// The fog takes the last tenth of its reach: an animal there is the colour of the sky.
constexpr float kFogShare = 0.9f;
// An animal fewer pixels tall than this is lost in the ground's texture.
constexpr float kSmallestPixels = 2;
// The clear glass of the scope picture ("ScopeView", tools/make_textures.py): a circle of radius 372
// in its 1280 x 800 pixels, stretched with the picture; the last of it is dark vignette.
constexpr float kGlassRadiusX = 372.0f / 1280.0f, kGlassRadiusY = 372.0f / 800.0f, kGlassClear = 0.92f;
// The minimap shows every animal, those farther than its range on its rim.
constexpr float kMapRange = 120;
// A sound of volume 1 is heard this far away (it falls off with distance).
constexpr float kHearingRange = 250;

}  // namespace

// Starts at the object itself and climbs, so a collider on a child such as the head leads to its
// animal. A null object gives nullptr.
const SceneObject* animalOf(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->parent())
    if (o->tag() == names::kEnemyTag) return o;
  return nullptr;
}

// The lookup by name can return an inactive object, so callers test activeInHierarchy() themselves
// before they treat the result as on screen.
SceneObject* PlayerSenses::find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) return world_.findByPath(name);
  return world_.findByNameIncludingInactive(name);
}

bool PlayerSenses::shown(std::string_view name) const {
  const SceneObject* o = find(name);
  return o && o->activeInHierarchy();
}

bool PlayerSenses::clickable(std::string_view name) const {
  const SceneObject* o = find(name);
  if (!o || !o->activeInHierarchy()) return false;
  const Button* b = o->getComponent<Button>();
  return b && b->enabled() && b->interactable;
}

// Nothing means no active label of that name, which differs from a label that shows an empty text.
std::optional<std::string> PlayerSenses::label(std::string_view name) const {
  const SceneObject* o = find(name);
  const Label* l = o && o->activeInHierarchy() ? o->getComponent<Label>() : nullptr;
  if (!l) return std::nullopt;
  return l->text();
}

std::optional<PlayerSenses::View> PlayerSenses::view() const {
  const Camera* camera = Camera::main(world_);
  if (!camera) return std::nullopt;
  const Display& display = displayOf(world_);
  const Transform& t = camera->object().transform();
  // The lower bound of 1 on the height avoids a division by zero in the aspect.
  return View{t.position(), t.forward(), camera->fieldOfView,
              static_cast<float>(display.width) / static_cast<float>(std::max(display.height, 1))};
}

// The camera is used unchecked, so the view must come from view() in the same frame, which proves
// there is one and matches its rotation. With a 60 degree field of view on 1280 x 800, a point 10
// ahead and 1 to the right has x = 1 / (10 * 0.924) = 0.108 and lands near pixel 709, 400.
std::optional<Vec2> PlayerSenses::onScreen(const View& view, Vec3 point) const {
  const Camera* camera = Camera::main(world_);
  Vec3 local = camera->object().transform().rotation().inverse() * (point - view.position);
  // Points behind the eye would project mirrored onto the screen, and a depth near 0 would blow up
  // the division.
  if (local.z <= 0.05f) return std::nullopt;
  const Display& display = displayOf(world_);
  float tanHalfV = std::tan(view.verticalFov * 0.5f * kDegToRad);
  float tanHalfH = tanHalfV * view.aspect;
  float x = local.x / (local.z * tanHalfH), y = local.y / (local.z * tanHalfV);
  if (std::abs(x) > 1 || std::abs(y) > 1) return std::nullopt;
  // Here y turns over, because it grows upward in the view and downward in screen pixels.
  return Vec2{(x + 1) * 0.5f * static_cast<float>(display.width), (1 - y) * 0.5f * static_cast<float>(display.height)};
}

bool PlayerSenses::inClearView(Vec2 screen) const {
  const gui::Gui* gui = world_.system<gui::Gui>();
  if (!gui) return true;
  for (const gui::DrawCommand& c : gui->drawList()) {
    if (c.kind != gui::DrawCommand::Kind::Texture || c.content != "ScopeView") continue;
    float cx = c.rect.x + c.rect.width / 2, cy = c.rect.y + c.rect.height / 2;
    // The glass stretches with the picture, so it becomes an ellipse: over 1920 x 1080 the radii
    // are about 513 and 462 pixels. Dividing by them turns the test into one against a unit
    // circle.
    float rx = kGlassRadiusX * c.rect.width * kGlassClear, ry = kGlassRadiusY * c.rect.height * kGlassClear;
    float dx = (screen.x - cx) / rx, dy = (screen.y - cy) / ry;
    return dx * dx + dy * dy <= 1;
  }
  return true;
}

// Without physics the answer is no, so nothing counts as seen. The animal passed in must be the
// tagged object, since animalOf() returns that one and the pointers are compared.
bool PlayerSenses::inTheOpen(const View& view, const SceneObject& animal, Vec3 point) const {
  const PhysicsWorld* physics = world_.system<PhysicsWorld>();
  if (!physics) return false;
  // Nothing beyond the point can stand in front of it.
  const Vec3 to = point - view.position;
  auto hit = physics->raycast(view.position, to, std::min(kAimRange, to.length() + 1));
  // A hit may come without an object, and then the collider's own is taken. Terrain and cover lead
  // to no animal, and another animal to a different pointer, so both count as blocking.
  return hit && animalOf(hit->object ? hit->object : &hit->collider->object()) == &animal;
}

// A fog end of 300 gives 270. aimOn() uses the same range, so the aim does not find an animal the
// fog hides from sight.
float PlayerSenses::sightRange(const View& view) const {
  const Environment* env = Environment::at(world_, view.position);
  return env ? std::min(kAimRange, env->fogEnd * kFogShare) : kAimRange;
}

std::vector<SeenAnimal> PlayerSenses::animalsInSight(float lookForHeadWithin) const {
  std::vector<SeenAnimal> seen;
  std::optional<View> v = view();
  if (!v) return seen;
  const float range = sightRange(*v);
  // On a screen 800 pixels high with a 60 degree view this is about 693. An animal 1.5 tall at 100
  // covers 10.4 pixels, rounded to 10, so it is judged at 1.5 * 693 / 10, about 104. The true
  // distance serves to sort out and measure, but is not handed on.
  const float pixelsPerRadian =
      static_cast<float>(displayOf(world_).height) / (2 * std::tan(v->verticalFov * 0.5f * kDegToRad));
  for (SceneObject* animal : world_.findAllWithTag(names::kEnemyTag)) {
    std::optional<Vec3> body = solidColliderMiddle(*animal);
    const BoxCollider* box = animal->getComponent<BoxCollider>();
    if (!body || !box) continue;
    const float trueDistance = (*body - v->position).length();
    if (trueDistance > range || trueDistance < 0.1f) continue;
    // How tall it looks, in whole pixels: all a person has to judge its distance by.
    const float height = box->size.y * std::abs(animal->transform().lossyScale().y);
    const float pixels = std::round(height / trueDistance * pixelsPerRadian);
    // Also keeps the division by pixels in the next line away from zero.
    if (pixels < kSmallestPixels) continue;
    SeenAnimal a{animal, (*body - v->position).normalized(), pixels, height * pixelsPerRadian / pixels};
    const SceneObject* head = animal->child("Head");
    std::optional<Vec3> headAt = head ? solidColliderMiddle(*head) : std::nullopt;
    // The tests run from cheap to costly, and the ray is cast only for a point that is on screen
    // and in the clear.
    auto shows = [&](Vec3 p) {
      std::optional<Vec2> s = onScreen(*v, p);
      return s && inClearView(*s) && inTheOpen(*v, *animal, p);
    };
    const bool bodyShows = shows(*body);
    // headShows being false does not prove the head hidden: with a limit of 50, an animal judged
    // at 80 whose body shows is not tested for it.
    a.headShows = headAt && (!bodyShows || a.distance < lookForHeadWithin) && shows(*headAt);
    if (a.headShows) a.headDirection = (*headAt - v->position).normalized();
    if (!bodyShows) {
      if (!a.headShows) continue;
      a.direction = a.headDirection;  // only the head shows over the cover
    }
    seen.push_back(a);
  }
  std::sort(seen.begin(), seen.end(), [](const SeenAnimal& a, const SeenAnimal& b) { return a.distance < b.distance; });
  return seen;
}

std::vector<HeardSound> PlayerSenses::animalSounds() const {
  std::vector<HeardSound> heard;
  std::optional<View> v = view();
  if (!v) return heard;
  for (SceneObject* animal : world_.findAllWithTag(names::kEnemyTag)) {
    auto listen = [&](const SceneObject& o) {
      for (const AudioSource* source : o.getComponents<AudioSource>()) {
        if (!source->isActiveAndEnabled() || !source->isPlaying() || source->mute) continue;
        Vec3 to = o.transform().position() - v->position;
        float d = std::max(to.length(), 1.0f);
        // Volume 1 sounds half as loud at 25 and about 0.09 at 250. The reach shrinks with the
        // volume, so 0.5 is heard up to 125.
        float loudness = source->volume / (1 + d / 25);
        if (d <= kHearingRange * source->volume) heard.push_back({to / d, loudness});
      }
    };
    listen(*animal);
    for (const SceneObject* child : animal->children()) listen(*child);
  }
  return heard;
}

std::vector<MapDot> PlayerSenses::mapDots() const {
  std::vector<MapDot> dots;
  const SceneObject* map = world_.findByName(names::kMapObject);
  const SceneObject* player = world_.findWithTag(names::kPlayerTag);
  if (!map || !map->activeInHierarchy() || !player) return dots;
  const Vec3 me = player->transform().position();
  for (SceneObject* animal : world_.findAllWithTag(names::kEnemyTag)) {
    Vec3 to = animal->transform().position() - me;
    to.y = 0;
    float d = to.length();
    // An animal right at the player's spot has no direction on the map, and dividing by its
    // distance would give none.
    if (d < 1e-3f) continue;
    // An animal 150 away is reported at 120 and on the rim, so a rim dot tells only a least
    // distance.
    dots.push_back({to / d, std::min(d, kMapRange), d > kMapRange});
  }
  return dots;
}

// Casts through the middle of the screen, and whatever is struck first decides, so cover in front
// of an animal gives Nothing.
AimOn PlayerSenses::aimOn() const {
  const Camera* camera = Camera::main(world_);
  const PhysicsWorld* physics = world_.system<PhysicsWorld>();
  std::optional<View> v = view();
  if (!camera || !physics || !v) return AimOn::Nothing;
  Ray ray = camera->viewportPointToRay({0.5f, 0.5f});
  auto hit = physics->raycast(ray.origin, ray.direction, sightRange(*v));
  if (!hit) return AimOn::Nothing;
  const SceneObject* struck = hit->object ? hit->object : &hit->collider->object();
  const SceneObject* animal = animalOf(struck);
  if (!animal) return AimOn::Nothing;
  // Any part other than a child named "Head" counts as the body.
  return struck != animal && struck->name() == "Head" ? AimOn::Head : AimOn::Body;
}

bool PlayerSenses::click(std::string_view name) {
  SceneObject* o = find(name);
  Button* b = o && o->activeInHierarchy() ? o->getComponent<Button>() : nullptr;
  return b && b->click();
}

// Objects already in the world at the first call count as new. One that comes and goes between two
// calls is missed, so the counters must be asked often enough.
std::vector<SceneObject*> PlayerSenses::appeared(std::string_view name, std::vector<Ref<SceneObject>>& known) {
  // References whose object is gone are dropped, or the list would grow with each shot.
  std::erase_if(known, [](const Ref<SceneObject>& r) { return !r.get(); });
  std::vector<SceneObject*> fresh;
  for (SceneObject* o : world_.findAllByName(name)) {
    bool seen = std::any_of(known.begin(), known.end(), [o](const Ref<SceneObject>& r) { return r.get() == o; });
    if (seen) continue;
    known.emplace_back(o);
    fresh.push_back(o);
  }
  return fresh;
}

int PlayerSenses::newMuzzleFlashes() { return static_cast<int>(appeared("Muzzle", flashesSeen_).size()); }

// A head hit counts in both numbers: three new sounds, one of them with the clip "HitHead", give
// hits 3 and headHits 1.
PlayerSenses::Heard PlayerSenses::newHitSounds() {
  Heard heard;
  for (SceneObject* sound : appeared("HitSound", hitSoundsHeard_)) {
    ++heard.hits;
    const AudioSource* source = sound->getComponent<AudioSource>();
    if (source && source->clip.name == "HitHead") ++heard.headHits;
  }
  return heard;
}

}  // namespace hunt::bot
