#pragma once
// The page's 2D layers over the 3D scene, painted with the canvas both front ends share
// (paint/canvas2d.h): the minimap, the touch controls, the engine UI and the immediate-mode GUI's
// draw list, as the window draws them.
//
// It reads the engine's objects the way desktop/overlay.cpp does today; once the engine describes
// each frame's 2D commands itself, this class becomes a loop over those commands onto the same canvas.

#include <filesystem>

#include "desktop/textures.h"
#include "desktop/touch_controls.h"
#include "engine/engine.h"
#include "paint/canvas2d.h"

namespace hunt::web {

class PageOverlay {
 public:
  PageOverlay(std::filesystem::path textureFolder, const paint::Font* font);

  // `pointer`: where the mouse is, for the hover look of buttons. `touchControls`: null when hidden.
  void draw(World& world, Vec2 pointer, const desktop::TouchControls* touchControls, bool sceneDrawn);

 private:
  void drawBackdrop(World& world, Vec2 size);
  void drawMinimap(World& world, Vec2 size);
  void drawTouchControls(const desktop::TouchControls& controls, Vec2 size);
  void drawUi(const SceneObject& object, World& world, float alpha);
  void drawGuiList(World& world);
  void text(Rect box, const std::string& s, float size, Color c, TextAlign align, bool shadow = true);

  desktop::TextureCache textures_;
  paint::Canvas2D canvas_;
  Vec2 pointer_{};
};

}  // namespace hunt::web
