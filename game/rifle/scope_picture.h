#pragma once
// Where the rifle's overlays go on a screen of any shape. The overlays are drawn for the 1280 x 800
// design space, and stretching that space to a wider screen (16:9, a phone's 20:9) would pull the
// scope's round glass and the crosshair into ovals: each keeps its own shape instead, scaled by the
// smaller of the two stretches about the middle of where the stretch would put it. Around the scope's
// picture, the rest of the screen below the HUD's bar is the scope's black body.

#include <array>
#include <cstddef>
#include <span>

#include "engine/math.h"

namespace game {

struct ScopeLayout {
  hunt::Rect picture;  // screen pixels
  // Screen pixels, black: at most one span on each side of the picture, kept in place (the scope is
  // laid out every frame it is up).
  std::array<hunt::Rect, 4> spans{};
  size_t spanCount = 0;
  std::span<const hunt::Rect> body() const { return {spans.data(), spanCount}; }
};

// `design` in a design space of `native` size, on a screen of `screen` pixels.
hunt::Rect keptShape(hunt::Rect design, hunt::Vec2 native, hunt::Vec2 screen);

// The scope's picture leaves its top `clearTop` design pixels clear for the HUD's bar; the body covers
// everything else of the screen the picture does not.
ScopeLayout scopeLayout(hunt::Rect design, hunt::Vec2 native, hunt::Vec2 screen, float clearTop);

}  // namespace game
