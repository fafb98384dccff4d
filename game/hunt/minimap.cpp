/*
 * Draws the radar anew on each call from where the tagged objects stand, keeping nothing between
 * calls. It sizes the map from the screen, pushes the disc, rim and cross lines, turns each
 * animal's offset into the player's heading for its dot, and ends with the arrow. Height plays no
 * part: the offsets use x and z alone.
 */
#include "game/hunt/minimap.h"

#include <algorithm>
#include <cmath>

#include "game/common/scene_names.h"

namespace game {

using hunt::Color;
using hunt::Draw2D;
using hunt::Vec2;

namespace {

Color rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Draw2D shape(Draw2D::Kind kind, Color color) {
  Draw2D d;
  d.kind = kind;
  d.color = color;
  return d;
}

}  // namespace

void Minimap::draw2D(std::vector<Draw2D>& out, Vec2 size) const {
  hunt::SceneObject* player = world().findWithTag(hunt::names::kPlayerTag);
  // The dots divide by range, so zero or less draws nothing, as does a missing player.
  if (!player || range <= 0) return;
  const float scale = std::min(size.x / hunt::kDesignWidth, size.y / hunt::kDesignHeight);
  const float radius = 95 * scale;
  const Vec2 centre{size.x - radius - 24 * scale, radius + 110 * scale};
  out.push_back(Draw2D::circle(centre, radius, rgba(20, 34, 22, 170)));
  out.push_back(Draw2D::circle(centre, radius, rgba(230, 225, 200, 200), 3 * scale));
  out.push_back(Draw2D::line({centre.x, centre.y - radius}, {centre.x, centre.y + radius}, rgba(230, 225, 200, 50)));
  out.push_back(Draw2D::line({centre.x - radius, centre.y}, {centre.x + radius, centre.y}, rgba(230, 225, 200, 50)));
  const hunt::Vec3 at = player->transform().position();
  const float yaw = player->transform().eulerAngles().y * hunt::kDegToRad;
  for (hunt::SceneObject* animal : world().findAllWithTag(hunt::names::kEnemyTag)) {
    hunt::Vec3 d = animal->transform().position() - at;
    // Into the player's frame: forward is up on the map.
    float right = d.x * std::cos(yaw) - d.z * std::sin(yaw);
    // At yaw 90 degrees an animal 10 along +x gives right 0 and ahead 10: straight up the map.
    float ahead = d.x * std::sin(yaw) + d.z * std::cos(yaw);
    float len = std::hypot(right, ahead);
    // Scaling both parts alike keeps the direction: 240 ahead at range 120 becomes 120.
    if (len > range) {
      right *= range / len;
      ahead *= range / len;
    }
    // The inset of 6 keeps a dot of radius 5 inside the rim.
    Vec2 p{centre.x + right / range * (radius - 6 * scale), centre.y - ahead / range * (radius - 6 * scale)};
    out.push_back(Draw2D::circle(p, 5 * scale, rgba(230, 60, 40, 255)));
  }
  Draw2D arrow = shape(Draw2D::Kind::Triangle, rgba(250, 250, 240, 255));
  arrow.a = {centre.x, centre.y - 10 * scale};
  arrow.b = {centre.x - 7 * scale, centre.y + 7 * scale};
  arrow.c = {centre.x + 7 * scale, centre.y + 7 * scale};
  arrow.rect = {centre.x - 7 * scale, centre.y - 10 * scale, 14 * scale, 17 * scale};
  out.push_back(arrow);
}

}  // namespace game
