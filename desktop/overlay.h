#pragma once
// The window's painter of the frame view's 2D commands over the 3D scene: the painter the page uses
// too (paint/frame_painter), with the window's own marks over them (the gamepad's focus ring) and the
// F3 frame-time overlay on top. It knows the commands, not what made them.

#include <filesystem>
#include <vector>

#include "desktop/frame_stats.h"
#include "desktop/textures.h"
#include "engine/engine.h"
#include "paint/font.h"
#include "paint/frame_painter.h"

namespace hunt::desktop {

class Overlay {
 public:
  // Needs the window's GL context current.
  explicit Overlay(std::filesystem::path textureFolder);

  // `sceneDrawn`: whether the 3D layer drew (else the 2D layers sit on a backdrop); `stats`: the
  // frame times to show, or null; `frontEnd`: the window's own marks over the frame.
  void draw(World& world, const FrameStats* stats, bool sceneDrawn, const std::vector<Draw2D>& frontEnd = {});

 private:
  static const paint::Font* loadFont(paint::Font& font);
  static std::vector<Draw2D> statsCommands(const FrameStats& stats);

  TextureCache textures_;
  paint::Font font_;  // before the painter, which draws with it
  paint::FramePainter painter_;
};

}  // namespace hunt::desktop
