// Script commands for the player's view: aiming as a bot would, and the GUI draw list.

#include <variant>

#include "app/runner.h"

namespace hunt::runner {

namespace {

// Where a shot at the object should go: the middle of its first collider, else its position.
Vec3 aimPoint(SceneObject& target) {
  for (const auto& c : target.components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (!collider || !collider->isActiveAndEnabled() || collider->isTrigger) continue;
    Shape shape = collider->worldShape();
    if (auto* s = std::get_if<SphereShape>(&shape)) return s->center;
    if (auto* b = std::get_if<BoxShape>(&shape)) return b->center;
    if (auto* k = std::get_if<CapsuleShape>(&shape)) return (k->bottom + k->top) * 0.5f;
  }
  return target.transform().position();
}

std::string describe(const gui::DrawCommand& d) {
  const char* kind = d.kind == gui::DrawCommand::Kind::Texture  ? "texture"
                     : d.kind == gui::DrawCommand::Kind::Button ? "button"
                                                                : "text";
  std::string rect = "(" + formatNumber(d.rect.x) + ", " + formatNumber(d.rect.y) + ", " +
                     formatNumber(d.rect.width) + ", " + formatNumber(d.rect.height) + ")";
  std::string what = d.content.empty() ? "\"\"" : d.content;
  if (d.kind == gui::DrawCommand::Kind::Button && !d.style.empty()) what += " style " + d.style;
  return std::string(kind) + " " + what + " at " + rect + " depth " + std::to_string(d.depth);
}

}  // namespace

void addViewCommands(Runner& runner) {
  runner.addCommand({{"aim"}, "aim PATH", 1, 1,
                     [](const Command& c, const Runner& r) { return r.checkPath(c.arg(0)); },
                     [](const Command& c, Runner& r) {
                       // A bot aims at "#Enemy" until none is left: a search that finds nothing (or a
                       // player gone with the end of the level) just leaves the view where it is.
                       const bool search = Runner::isSearch(c.arg(0));
                       SceneObject* target = search ? r.lookUp(c.arg(0)) : r.resolve(c, c.arg(0));
                       SceneObject* player = r.world().findWithTag("Player");
                       FirstPersonMotor* motor = player ? player->getComponent<FirstPersonMotor>() : nullptr;
                       if (search && (!target || !player)) return;
                       if (!target) return;
                       if (!motor) return r.fail(c, "no active player (tagged \"Player\") with a FirstPersonMotor");
                       motor->lookAt(aimPoint(*target));
                     }});
  runner.addCommand({{"print", "draw"}, "print draw", 0, 0, nullptr, [](const Command& c, Runner& r) {
                       const auto& list = gui::of(r.world()).drawList();
                       if (list.empty()) return r.print(c, "(nothing)");
                       for (const gui::DrawCommand& d : list) r.print(c, describe(d));
                     }});
}

}  // namespace hunt::runner
