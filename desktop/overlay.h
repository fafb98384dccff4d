#pragma once
// The painter of the frame view's 2D commands over the 3D scene, through Dear ImGui's draw lists,
// with the F3 frame-time overlay over them. It knows the commands, not what made them.

#include <filesystem>
#include <vector>

#include "desktop/frame_stats.h"
#include "desktop/textures.h"
#include "engine/engine.h"

struct ImFont;
struct ImDrawList;

namespace hunt::desktop {

class Window;

class Overlay {
 public:
  Overlay(const Window& window, std::filesystem::path textureFolder);
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // `sceneDrawn`: whether the 3D layer drew (else the 2D layers sit on a backdrop); `stats`: the
  // frame times to show, or null.
  // `frontEnd`: the window's own marks over the frame (the gamepad's focus ring).
  void draw(World& world, const FrameStats* stats, bool sceneDrawn, const std::vector<Draw2D>& frontEnd = {});

 private:
  void drawBackdrop(World& world, ImDrawList* list, Vec2 size, bool nothingElse);
  void paint(World& world, ImDrawList* list, const Draw2D& d);
  void paintGui(World& world, ImDrawList* list, const Draw2D& d);
  static std::vector<Draw2D> statsCommands(const FrameStats& stats);
  void drawTextArea(ImDrawList* list, const gui::DrawCommand& d, float scale);
  void text(ImDrawList* list, Rect rect, const std::string& text, float size, Color color, TextAlign align,
            bool shadow = true);

  TextureCache textures_;
  ImFont* font_ = nullptr;
};

}  // namespace hunt::desktop
