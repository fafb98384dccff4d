#include "game/rifle/scope_picture.h"

#include <algorithm>

namespace game {

namespace {

hunt::Vec2 stretch(hunt::Vec2 native, hunt::Vec2 screen) {
  return {native.x > 0 ? screen.x / native.x : 1.0f, native.y > 0 ? screen.y / native.y : 1.0f};
}

// A rectangle from its edges; nothing where they cross.
void addSpan(ScopeLayout& out, float x0, float y0, float x1, float y1) {
  if (x1 - x0 >= 0.5f && y1 - y0 >= 0.5f) out.spans[out.spanCount++] = {x0, y0, x1 - x0, y1 - y0};
}

// The bar's strip and the square round the glass, both on screen.
void showScene(ScopeLayout& out, hunt::Vec2 screen, float barBottom, hunt::Rect design) {
  const hunt::Rect& p = out.picture;
  const float pixel = p.width / std::max(design.width, 1e-6f);  // screen pixels a design pixel
  const float halfX = kGlassAcross * p.width + (kGlassEdge + 1) * pixel;
  const float halfY = kGlassUp * p.height + (kGlassEdge + 1) * pixel;
  const float cx = p.x + p.width / 2, cy = p.y + p.height / 2;
  const float x0 = std::max(0.0f, cx - halfX), x1 = std::min(screen.x, cx + halfX);
  const float y0 = std::max(0.0f, cy - halfY), y1 = std::min(screen.y, cy + halfY);
  if (barBottom > 0) out.sceneShown[out.sceneShownCount++] = {0, 0, screen.x, std::min(barBottom, screen.y)};
  if (x1 > x0 && y1 > y0) out.sceneShown[out.sceneShownCount++] = {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

hunt::Rect keptShape(hunt::Rect design, hunt::Vec2 native, hunt::Vec2 screen) {
  const hunt::Vec2 s = stretch(native, screen);
  const float k = std::min(s.x, s.y);
  const float cx = (design.x + design.width / 2) * s.x, cy = (design.y + design.height / 2) * s.y;
  const float w = design.width * k, h = design.height * k;
  return {cx - w / 2, cy - h / 2, w, h};
}

ScopeLayout scopeLayout(hunt::Rect design, hunt::Vec2 native, hunt::Vec2 screen, float clearTop) {
  ScopeLayout layout;
  const hunt::Rect& p = layout.picture = keptShape(design, native, screen);
  const float k = p.width / std::max(design.width, 1e-6f);
  const float barBottom = clearTop * stretch(native, screen).y;  // where the HUD's bar ends on screen
  const float glassTop = std::max(barBottom, p.y + clearTop * k);
  const float right = p.x + p.width, bottom = p.y + p.height;
  addSpan(layout, 0, barBottom, screen.x, glassTop);                 // above the picture
  addSpan(layout, 0, glassTop, std::max(p.x, 0.0f), bottom);         // left of it
  addSpan(layout, std::min(right, screen.x), glassTop, screen.x, bottom);  // right of it
  addSpan(layout, 0, std::max(bottom, barBottom), screen.x, screen.y);      // below it
  showScene(layout, screen, barBottom, design);
  return layout;
}

}  // namespace game
