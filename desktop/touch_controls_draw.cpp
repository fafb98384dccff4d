// The touch controls through Dear ImGui's draw list, in the window.
#include <imgui.h>

#include "desktop/touch_controls.h"

namespace hunt::desktop {

namespace {
ImVec2 im(Vec2 v) { return {v.x, v.y}; }
}  // namespace

// Positions and sizes come from look, which scales the same constants pointerDown tests. Later
// shapes cover earlier ones, so each disc goes down before its ring and symbol.
void TouchControls::draw(ImDrawList* list, Vec2 size) const {
  const ImU32 ring = IM_COL32(255, 255, 255, 90), fill = IM_COL32(20, 30, 20, 70), strong = IM_COL32(255, 255, 255, 150);
  const Look l = look(size);
  list->AddCircleFilled(im(l.stick), l.stickRadius, fill, 48);
  list->AddCircle(im(l.stick), l.stickRadius, ring, 48, 3);
  list->AddCircleFilled(im(l.knob), l.knobRadius, strong, 32);

  list->AddCircleFilled(im(l.fire), l.fireRadius, l.fireHeld ? IM_COL32(200, 60, 40, 170) : IM_COL32(160, 40, 30, 110), 48);
  list->AddCircle(im(l.fire), l.fireRadius, ring, 48, 3);
  // A bullet's silhouette says "fire" without words.
  float u = l.unit * 10;
  // With unit 1, u is 10: the body is 20 wide and runs from 15 above the button's centre to 30
  // below, and the round tip is centred on its top edge.
  list->AddRectFilled(ImVec2(l.fire.x - u, l.fire.y - u * 1.5f), ImVec2(l.fire.x + u, l.fire.y + u * 3), strong, u * 0.3f);
  list->AddCircleFilled(ImVec2(l.fire.x, l.fire.y - u * 1.5f), u, strong, 16);

  list->AddCircleFilled(im(l.scope), l.scopeRadius, fill, 40);
  list->AddCircle(im(l.scope), l.scopeRadius, ring, 40, 3);
  list->AddCircle(im(l.scope), l.unit * 24, strong, 32, 3);
  // The arms reach 34 units against the inner ring's 24, so the cross sticks out of it by 10.
  const float arm = l.unit * 34;
  list->AddLine(ImVec2(l.scope.x - arm, l.scope.y), ImVec2(l.scope.x + arm, l.scope.y), strong, 2);
  list->AddLine(ImVec2(l.scope.x, l.scope.y - arm), ImVec2(l.scope.x, l.scope.y + arm), strong, 2);
}

}  // namespace hunt::desktop
