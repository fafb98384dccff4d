#include "app/bot/senses.h"
#include "game/common/scene_names.h"

#include <algorithm>
#include <cmath>

namespace hunt::bot {

namespace {

constexpr float kSightRange = 1000;  // the rifle's aim reaches this far; farther is a speck

}  // namespace

const SceneObject* animalOf(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->parent())
    if (o->tag() == hunt::names::kEnemyTag) return o;
  return nullptr;
}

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
  return View{t.position(), t.forward(), camera->fieldOfView,
              static_cast<float>(display.width) / static_cast<float>(std::max(display.height, 1))};
}

bool PlayerSenses::inFrustum(const View& view, Vec3 point) const {
  const Camera* camera = Camera::main(world_);
  Vec3 local = camera->object().transform().rotation().inverse() * (point - view.position);
  if (local.z <= 0 || local.z > kSightRange) return false;
  float tanHalfV = std::tan(view.verticalFov * 0.5f * kDegToRad);
  float tanHalfH = tanHalfV * view.aspect;
  return std::abs(local.x) <= local.z * tanHalfH && std::abs(local.y) <= local.z * tanHalfV;
}

bool PlayerSenses::inTheOpen(const View& view, const SceneObject& animal, Vec3 point) const {
  const PhysicsWorld* physics = world_.system<PhysicsWorld>();
  if (!physics) return false;
  auto hit = physics->raycast(view.position, point - view.position, kSightRange, kAllLayers, TriggerQuery::Ignore);
  return hit && animalOf(hit->object ? hit->object : &hit->collider->object()) == &animal;
}

std::vector<SeenAnimal> PlayerSenses::animalsInSight() const {
  std::vector<SeenAnimal> seen;
  std::optional<View> v = view();
  if (!v) return seen;
  for (SceneObject* animal : world_.findAllWithTag(hunt::names::kEnemyTag)) {
    std::optional<Vec3> point = solidColliderMiddle(*animal);
    if (!point || !inFrustum(*v, *point) || !inTheOpen(*v, *animal, *point)) continue;
    seen.push_back({animal, *point, (*point - v->position).length()});
  }
  std::sort(seen.begin(), seen.end(), [](const SeenAnimal& a, const SeenAnimal& b) { return a.distance < b.distance; });
  return seen;
}

AimOn PlayerSenses::aimOn() const {
  const Camera* camera = Camera::main(world_);
  const PhysicsWorld* physics = world_.system<PhysicsWorld>();
  if (!camera || !physics) return AimOn::Nothing;
  Ray ray = camera->viewportPointToRay({0.5f, 0.5f});
  auto hit = physics->raycast(ray.origin, ray.direction, kSightRange);
  if (!hit) return AimOn::Nothing;
  const SceneObject* struck = hit->object ? hit->object : &hit->collider->object();
  const SceneObject* animal = animalOf(struck);
  if (!animal) return AimOn::Nothing;
  return struck != animal && struck->name() == "Head" ? AimOn::Head : AimOn::Body;
}

bool PlayerSenses::click(std::string_view name) {
  SceneObject* o = find(name);
  Button* b = o && o->activeInHierarchy() ? o->getComponent<Button>() : nullptr;
  return b && b->click();
}

std::vector<SceneObject*> PlayerSenses::appeared(std::string_view name, std::vector<Ref<SceneObject>>& known) {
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
