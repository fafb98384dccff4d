#pragma once
// The design space that every UI rectangle is written in (the engine UI's, the immediate-mode
// GUI's and the touch controls'), and how it meets a screen of another shape. Written once, here.

#include <algorithm>
#include <cstdint>

#include "engine/math.h"

namespace hunt {

inline constexpr float kDesignWidth = 1280;
inline constexpr float kDesignHeight = 800;

// Where an element holds on when the screen's shape is not the design's. `Stretch` follows the
// screen per axis, as the design space itself does: right for bars and backdrops that span it. The
// others keep the element's own shape, scaled by the smaller of the two factors (on a wide phone,
// the height's, by which text grows too), and keep its distance, so scaled, from that point of the
// screen: a corner, the middle of an edge, or the middle. On a wide phone a button stays beside its
// caption, a thumb's control by the screen's edge, and a panel's buttons keep their proportions.
enum class UiAnchor : std::uint8_t { Stretch, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The design-space rectangle on a screen of `width` x `height` pixels.
inline Rect placeOnScreen(Rect design, UiAnchor anchor, float width, float height) {
  const float sx = width / kDesignWidth, sy = height / kDesignHeight;
  if (anchor == UiAnchor::Stretch) return {design.x * sx, design.y * sy, design.width * sx, design.height * sy};
  const int spot = static_cast<int>(anchor) - 1;  // 0-8, row by row from the top left
  const float ax = static_cast<float>(spot % 3) * 0.5f, ay = static_cast<float>(spot / 3) * 0.5f;
  const float s = std::min(sx, sy);
  return {ax * width + (design.x - ax * kDesignWidth) * s, ay * height + (design.y - ay * kDesignHeight) * s,
          design.width * s, design.height * s};
}

}  // namespace hunt
