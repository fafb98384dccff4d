// Script commands for the player's view: aiming as a bot would, and the frame's 2D draw list.

#include <cmath>
#include <optional>
#include <vector>

#include "app/runner.h"
#include "game/shooter_kit/playercontroller.h"
#include "game/common/scene_names.h"

namespace hunt::runner {

namespace {

// Where a shot at the object should go: the middle of its first collider, else of the first collider
// of its children (depth first), else its position.
Vec3 aimPoint(SceneObject& target) {
  std::vector<const SceneObject*> pending{&target};
  for (size_t i = 0; i < pending.size(); ++i) {
    if (auto middle = solidColliderMiddle(*pending[i])) return *middle;
    pending.insert(pending.begin() + static_cast<long>(i) + 1, pending[i]->children().begin(),
                   pending[i]->children().end());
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
  // One line per entry: a text of several lines keeps its breaks as \n.
  for (size_t at = what.find('\n'); at != std::string::npos; at = what.find('\n', at + 2)) what.replace(at, 1, "\\n");
  if (d.placeholder && d.kind == gui::DrawCommand::Kind::Texture) what += " (missing)";
  if (d.kind == gui::DrawCommand::Kind::Button) {
    if (!d.style.empty()) what += " style " + d.style + (d.placeholder ? " (missing)" : "");
    if (d.content.empty() && !d.label.empty()) what += " named " + d.label;
  }
  return std::string(kind) + " " + what + " at " + rect + " depth " + std::to_string(d.depth);
}

std::string point(Vec2 p) { return "(" + formatNumber(p.x) + ", " + formatNumber(p.y) + ")"; }
std::string box(Rect r) {
  return "(" + formatNumber(r.x) + ", " + formatNumber(r.y) + ", " + formatNumber(r.width) + ", " +
         formatNumber(r.height) + ")";
}
std::string colour(Color c) {
  return "colour (" + formatNumber(c.r) + ", " + formatNumber(c.g) + ", " + formatNumber(c.b) + ", " +
         formatNumber(c.a) + ")";
}
std::string oneLine(std::string text) {
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.replace(at, 1, "\\n");
  return text.empty() ? "\"\"" : text;
}

// One line per 2D command; the immediate-mode GUI's entries keep the form they always had.
std::string describe(const Draw2D& d) {
  if (d.kind == Draw2D::Kind::Gui) return describe(d.gui);
  std::string line;
  const std::string outline = d.thickness > 0 ? " outline " + formatNumber(d.thickness) : "";
  switch (d.kind) {
    case Draw2D::Kind::Rect: line = "rect at " + box(d.rect) + " " + colour(d.color) + outline; break;
    case Draw2D::Kind::RoundedRect:
      line = "rounded-rect at " + box(d.rect) + " radius " + formatNumber(d.radius) + " " + colour(d.color) + outline;
      break;
    case Draw2D::Kind::Image: line = "image " + oneLine(d.texture) + " at " + box(d.rect) + " " + colour(d.color); break;
    case Draw2D::Kind::Text:
      line = "label " + oneLine(d.text) + " at " + box(d.rect) + " size " + formatNumber(d.size) + " " +
             FieldCodec<TextAlign>::encode(d.align) + " " + colour(d.color);
      break;
    case Draw2D::Kind::Circle:
      line = "circle at " + point(d.a) + " radius " + formatNumber(d.radius) + " " + colour(d.color) + outline;
      break;
    case Draw2D::Kind::Triangle: line = "triangle " + point(d.a) + " " + point(d.b) + " " + point(d.c) + " " + colour(d.color); break;
    case Draw2D::Kind::Line:
      line = "line " + point(d.a) + " " + point(d.b) + " width " + formatNumber(d.thickness) + " " + colour(d.color);
      break;
    case Draw2D::Kind::Gui: break;
  }
  line += " depth " + std::to_string(d.depth);
  if (const SceneObject* o = d.source.get()) line += " from " + o->path();
  if (d.takesClicks) line += d.button ? " clickable" : " blocks clicks";
  return line;
}

// The shooter kit's player turns by its two rotation components, as a hand on the mouse would.
bool aimKitPlayer(SceneObject& player, Vec3 point) {
  auto* yaw = player.getComponent<game::playerrotate>();
  auto* pitch = player.getComponentInChildren<game::camerarotate>();
  if (!yaw) return false;
  Vec3 eye = pitch ? pitch->transform().position() : player.transform().position();
  Vec3 to = point - eye;
  float flat = std::sqrt(to.x * to.x + to.z * to.z);
  if (flat > 1e-6f) yaw->turnTo(std::atan2(to.x, to.z) * kRadToDeg);
  if (pitch && (flat > 1e-6f || to.y != 0)) pitch->tiltTo(std::atan2(to.y, flat) * kRadToDeg);
  return true;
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
                       SceneObject* player = r.world().findWithTag(hunt::names::kPlayerTag);
                       FirstPersonMotor* motor = player ? player->getComponent<FirstPersonMotor>() : nullptr;
                       if (search && (!target || !player)) return;
                       if (!target) return;
                       if (motor) return motor->lookAt(aimPoint(*target));
                       if (player && aimKitPlayer(*player, aimPoint(*target))) return;
                       r.fail(c, "no active player (tagged \"Player\") with a FirstPersonMotor or a playerrotate");
                     }});
  // The screen audit of the last frame: "hunt" for a screen that needs no way on (the hunt's HUD),
  // "timed" for one that moves on by itself (the splash, a loading screen).
  runner.addCommand({{"print", "audit"}, "print audit STATE [hunt|timed]", 1, 2,
                     [](const Command& c, const Runner&) -> std::optional<std::string> {
                       if (c.argCount() > 1 && c.arg(1) != "hunt" && c.arg(1) != "timed")
                         return "\"" + c.arg(1) + "\" is not hunt or timed";
                       return std::nullopt;
                     },
                     [](const Command& c, Runner& r) {
                       std::vector<std::string> problems = auditFrame(r.world(), c.argCount() < 2);
                       if (problems.empty()) return r.print(c, "ok");
                       const Display& d = displayOf(r.world());
                       const std::string where = r.world().sceneName() + " " + std::to_string(d.width) + "x" +
                                                 std::to_string(d.height) + ": ";
                       for (const std::string& p : problems) r.print(c, where + p);
                     },
                     true});
  runner.addCommand({{"print", "draw"}, "print draw", 0, 0, nullptr, [](const Command& c, Runner& r) {
                       const auto& list = frameViewOf(r.world()).settled(r.world()).draws();
                       if (list.empty()) return r.print(c, "(nothing)");
                       for (const Draw2D& d : list) r.print(c, describe(d));
                     },
                     true});
}

}  // namespace hunt::runner
