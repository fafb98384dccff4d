#pragma once
// Where the rifle's overlays go on a screen of any shape. The overlays are drawn for the 1280 x 800
// design space, and stretching that space to a wider screen (16:9, a phone's 20:9) would pull the
// scope's round glass and the crosshair into ovals: each keeps its own shape instead, scaled by the
// smaller of the two stretches about the middle of where the stretch would put it. Around the scope's
// picture, the rest of the screen below the HUD's bar is the scope's black body. The scene shows only
// through the glass and under the see-through bar; the body hides it everywhere else.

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
  // Screen pixels: where the scene may show, the bar's strip and the square round the glass (on a
  // screen so flat that they meet, the frame view joins them).
  std::array<hunt::Rect, 2> sceneShown{};
  size_t sceneShownCount = 0;
  std::span<const hunt::Rect> shown() const { return {sceneShown.data(), sceneShownCount}; }
};

// The glass in the scope's picture (ScopeView, made by tools/make_textures.py): a circle about the
// middle, its radius a fraction of the picture's width and of its height (308 of 1280 x 800 pixels),
// opaque outside it from half a pixel on. `kGlassEdge` more of the picture's pixels round it cover
// what its sampling between pixels blends in.
inline constexpr float kGlassAcross = 308.0f / 1280, kGlassUp = 308.0f / 800, kGlassEdge = 3;

// `design` in a design space of `native` size, on a screen of `screen` pixels.
hunt::Rect keptShape(hunt::Rect design, hunt::Vec2 native, hunt::Vec2 screen);

// The scope's picture leaves its top `clearTop` design pixels clear for the HUD's bar; the body covers
// everything else of the screen the picture does not.
ScopeLayout scopeLayout(hunt::Rect design, hunt::Vec2 native, hunt::Vec2 screen, float clearTop);

}  // namespace game
