#pragma once
// The 2D layers over the 3D scene, through Dear ImGui's draw lists: the minimap, the touch controls,
// the engine UI (panels, labels, buttons), the immediate-mode GUI's draw list (textures, styled
// buttons, text areas: the crosshair and the scope picture) and the F3 frame-time overlay.

#include <filesystem>

#include "desktop/frame_stats.h"
#include "desktop/input_mapper.h"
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

  // `sceneDrawn`: whether the 3D layer drew (else the 2D layers sit on a backdrop).
  void draw(World& world, const InputMapper& input, const FrameStats& stats, bool sceneDrawn);

 private:
  void drawBackdrop(World& world, ImDrawList* list, Vec2 size);
  void drawMinimap(World& world, ImDrawList* list, Vec2 size);
  void drawUi(const SceneObject& object, World& world, ImDrawList* list, float alpha);
  void drawWidgetLabel(const SceneObject& object, const WidgetLabel& label, World& world, ImDrawList* list, float alpha);
  void drawImage(const Image& image, World& world, ImDrawList* list, float alpha);
  void drawGuiList(World& world, ImDrawList* list);
  void drawStats(const FrameStats& stats, ImDrawList* list);
  void drawTextArea(ImDrawList* list, const gui::DrawCommand& d, float scale);
  void text(ImDrawList* list, Rect rect, const std::string& text, float size, Color color, TextAlign align,
            bool shadow = true);

  TextureCache textures_;
  ImFont* font_ = nullptr;
};

}  // namespace hunt::desktop
