#pragma once
// The painter of the frame view's 2D commands (engine/render/frame_view.h) on the shared canvas:
// every command as the engine wrote it, in order, over a backdrop where no 3D scene was drawn. It
// knows the commands, not what made them.
//
//   FramePainter painter(font, [&](const std::string& name) { return FramePainter::Picture{textures.get(name).id}; });
//   painter.paint(world, sceneDrawn);

#include <functional>
#include <span>
#include <string>

#include "engine/render/frame_view.h"
#include "paint/canvas2d.h"

namespace hunt::paint {

class FramePainter {
 public:
  // A picture as the painter draws it: its GL texture and, when it was worked out, where it is plain.
  struct Picture {
    unsigned texture = 0;
    const PictureBlocks* blocks = nullptr;
  };
  // `texture`: a picture by name (a placeholder for a missing one).
  using TextureLookup = std::function<Picture(const std::string&)>;
  FramePainter(const Font* font, TextureLookup texture);

  // `sceneDrawn`: whether the 3D layer drew (else the commands sit on a backdrop); `over`: the front
  // end's own commands, painted over the frame view's.
  void paint(World& world, bool sceneDrawn, std::span<const Draw2D> over = {});

 private:
  void backdrop(World& world, Vec2 size, bool nothingElse);
  void paint(const Draw2D& d, float scale);
  void paintGui(const Draw2D& entry, float scale);
  void text(Rect box, const std::string& s, float size, Color c, TextAlign align, bool shadow);
  void image(const std::string& name, Rect r, Color tint = {1, 1, 1, 1});

  Canvas2D canvas_;
  TextureLookup texture_;
};

}  // namespace hunt::paint
