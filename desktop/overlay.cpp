#include "desktop/overlay.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "desktop/window.h"

// Sections: set-up · per frame · minimap · engine UI · immediate-mode GUI · frame times

namespace hunt::desktop {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kFontPixels = 48;

ImU32 im(Color c) {
  auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}
ImVec2 im(Vec2 v) { return {v.x, v.y}; }
ImTextureID textureId(unsigned id) { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)); }

}  // namespace

// ================================================================================================
// Set-up
// ================================================================================================

Overlay::Overlay(const Window& window, std::filesystem::path textureFolder)
    : textures_(std::move(textureFolder)) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  if (std::filesystem::exists(kFontFile)) font_ = io.Fonts->AddFontFromFileTTF(kFontFile, kFontPixels);
  if (!font_) {
    writeDiagnosticToStderr(std::string("font ") + kFontFile + " is missing; text uses the built-in font");
    font_ = io.Fonts->AddFontDefault();
  }
  ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

Overlay::~Overlay() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

// ================================================================================================
// Per frame
// ================================================================================================

void Overlay::draw(World& world, const InputMapper& input, const FrameStats& stats, bool sceneDrawn) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The window may be drawn at any size; the layers follow the display the world is told about.
  const Display& display = displayOf(world);
  Vec2 size{static_cast<float>(display.width), static_cast<float>(display.height)};
  ImGui::GetIO().DisplaySize = ImVec2(size.x, size.y);
  ImGui::NewFrame();
  ImDrawList* list = ImGui::GetBackgroundDrawList();

  if (!sceneDrawn) drawBackdrop(world, list, size);
  drawMinimap(world, list, size);
  if (input.touchControlsShown(world)) input.touchControls().draw(list, size);
  for (const SceneObject* root : world.roots()) drawUi(*root, world, list, 1);
  drawGuiList(world, list);
  if (input.statsOverlay()) drawStats(stats, list);

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// A scene without a camera (the splash, the menus) sits on a dusk-over-the-savanna gradient.
void Overlay::drawBackdrop(World& world, ImDrawList* list, Vec2 size) {
  list->AddRectFilledMultiColor(ImVec2(0, 0), im(size), IM_COL32(24, 44, 30, 255), IM_COL32(24, 44, 30, 255),
                                IM_COL32(120, 84, 40, 255), IM_COL32(120, 84, 40, 255));
  // The horizon: a line of acacia-like shapes.
  const float ground = size.y * 0.78f;
  list->AddRectFilled(ImVec2(0, ground), im(size), IM_COL32(30, 26, 16, 255));
  for (int i = 0; i < 7; ++i) {
    float x = size.x * (0.08f + 0.14f * static_cast<float>(i)) + static_cast<float>((i * 37) % 23);
    float s = size.y * (0.05f + 0.012f * static_cast<float>((i * 5) % 4));
    list->AddRectFilled(ImVec2(x - s * 0.06f, ground - s * 1.4f), ImVec2(x + s * 0.06f, ground), IM_COL32(30, 26, 16, 255));
    list->AddRectFilled(ImVec2(x - s, ground - s * 1.7f), ImVec2(x + s, ground - s * 1.25f), IM_COL32(30, 26, 16, 255), s * 0.4f);
  }
  // Only a scene that draws nothing else says what it is.
  bool anything = !gui::of(world).drawList().empty();
  for (const SceneObject* root : world.roots())
    anything = anything || root->getComponentInChildren<Label>() || root->getComponentInChildren<Button>();
  if (!anything)
    text(list, {0, size.y * 0.3f, size.x, size.y * 0.2f}, world.build().title, size.y * 0.14f, {0.95f, 0.88f, 0.7f, 1},
         TextAlign::Center);
}

// ================================================================================================
// Minimap
// ================================================================================================

// A heading-up radar of the ground around the player: the player in the middle, the animals as dots.
void Overlay::drawMinimap(World& world, ImDrawList* list, Vec2 size) {
  SceneObject* map = world.findByName("TolvMapSystem");
  SceneObject* player = world.findWithTag("Player");
  if (!map || !player) return;
  const float scale = std::min(size.x / 1280, size.y / 800);
  const float radius = 95 * scale, range = 120;
  const Vec2 centre{size.x - radius - 24 * scale, radius + 110 * scale};
  list->AddCircleFilled(im(centre), radius, IM_COL32(20, 34, 22, 170), 64);
  list->AddCircle(im(centre), radius, IM_COL32(230, 225, 200, 200), 64, 3 * scale);
  list->AddLine(ImVec2(centre.x, centre.y - radius), ImVec2(centre.x, centre.y + radius), IM_COL32(230, 225, 200, 50));
  list->AddLine(ImVec2(centre.x - radius, centre.y), ImVec2(centre.x + radius, centre.y), IM_COL32(230, 225, 200, 50));
  const Vec3 at = player->transform().position();
  const float yaw = player->transform().eulerAngles().y * kDegToRad;
  for (SceneObject* animal : world.findAllWithTag("Enemy")) {
    Vec3 d = animal->transform().position() - at;
    // Into the player's frame: forward is up on the map.
    float right = d.x * std::cos(yaw) - d.z * std::sin(yaw);
    float ahead = d.x * std::sin(yaw) + d.z * std::cos(yaw);
    float len = std::hypot(right, ahead);
    if (len > range) {
      right *= range / len;
      ahead *= range / len;
    }
    Vec2 p{centre.x + right / range * (radius - 6 * scale), centre.y - ahead / range * (radius - 6 * scale)};
    list->AddCircleFilled(im(p), 5 * scale, IM_COL32(230, 60, 40, 255), 12);
  }
  list->AddTriangleFilled(ImVec2(centre.x, centre.y - 10 * scale), ImVec2(centre.x - 7 * scale, centre.y + 7 * scale),
                          ImVec2(centre.x + 7 * scale, centre.y + 7 * scale), IM_COL32(250, 250, 240, 255));
}

// ================================================================================================
// Engine UI
// ================================================================================================

void Overlay::text(ImDrawList* list, Rect rect, const std::string& s, float size, Color color, TextAlign align,
                   bool shadow) {
  if (s.empty()) return;
  ImVec2 extent = font_->CalcTextSizeA(size, 1e9f, 0, s.c_str());
  float x = align == TextAlign::Left     ? rect.x
            : align == TextAlign::Center ? rect.x + (rect.width - extent.x) / 2
                                         : rect.x + rect.width - extent.x;
  float y = rect.y + (rect.height - extent.y) / 2;
  if (shadow) list->AddText(font_, size, ImVec2(x + size * 0.06f, y + size * 0.06f), IM_COL32(0, 0, 0, 160), s.c_str());
  list->AddText(font_, size, ImVec2(x, y), im(color), s.c_str());
}

namespace {
Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

template <class T>
const T* enabledOn(const SceneObject& o) {
  for (const T* c : o.getComponents<T>())
    if (c->enabled()) return c;
  return nullptr;
}

// Where a widget label's text goes: the rectangle of a label, button or panel on its object or of
// the button it sits on; else its local position taken from the middle of the design space (y up),
// as a canvas places an element without one.
Rect widgetLabelRect(const SceneObject& o) {
  if (const Label* l = enabledOn<Label>(o); l && l->rect.width > 0) return l->rect;
  if (const Button* b = enabledOn<Button>(o); b && b->rect.width > 0) return b->rect;
  if (const Panel* p = enabledOn<Panel>(o); p && p->rect.width > 0) return {p->rect.x, p->rect.y + p->rect.height * 0.3f, p->rect.width, p->rect.height * 0.4f};
  if (o.parent())
    if (const Button* b = enabledOn<Button>(*o.parent()); b && b->rect.width > 0) return b->rect;
  Vec3 p = o.transform().localPosition();
  return {640 + p.x - 300, 400 - p.y - 30, 600, 60};
}
}  // namespace

void Overlay::drawWidgetLabel(const SceneObject& object, const WidgetLabel& label, World& world, ImDrawList* list,
                              float alpha) {
  const float scale = static_cast<float>(displayOf(world).height) / 800.0f;
  const Label* style = enabledOn<Label>(object);
  float size = (style ? style->fontSize : 30) * scale;
  Color color = style ? style->color : Color{1, 1, 1, 1};
  TextAlign align = style ? style->align : TextAlign::Center;
  text(list, uiToScreen(world, widgetLabelRect(object)), label.text, size, faded(color, alpha), align);
}

void Overlay::drawImage(const Image& image, World& world, ImDrawList* list, float alpha) {
  // The library says a missing picture once; without one the cache says it.
  if (auto* library = world.system<TextureLibrary>()) library->resolve(world, image.texture);
  Rect r = uiToScreen(world, image.rect);
  list->AddImage(textureId(textures_.get(image.texture).id), ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                 ImVec2(0, 0), ImVec2(1, 1), im(faded(image.color, alpha)));
}

void Overlay::drawUi(const SceneObject& object, World& world, ImDrawList* list, float alpha) {
  if (!object.activeInHierarchy()) return;
  // A widget's alpha fades it and everything under it.
  if (const Widget* w = enabledOn<Widget>(object)) alpha *= std::clamp(w->alpha, 0.0f, 1.0f);
  if (alpha < 0.01f) return;
  const float scale = static_cast<float>(displayOf(world).height) / 800.0f;
  for (const auto& c : object.components()) {
    if (!c->alive() || !c->enabled()) continue;
    if (auto* wl = dynamic_cast<const WidgetLabel*>(c.get())) {
      drawWidgetLabel(object, *wl, world, list, alpha);
      continue;
    }
    if (auto* panel = dynamic_cast<const Panel*>(c.get()); panel && panel->rect.width > 0) {
      Rect r = uiToScreen(world, panel->rect);
      list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), im(faded(panel->color, alpha)), 18 * scale);
      list->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), im(faded({0.9f, 0.78f, 0.47f, 0.8f}, alpha)),
                    18 * scale, 0, 3 * scale);
      text(list, {r.x, r.y + 14 * scale, r.width, 60 * scale}, panel->title, 44 * scale, {0.98f, 0.9f, 0.65f, alpha},
           TextAlign::Center);
    } else if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->rect.width > 0) {
      drawImage(*image, world, list, alpha);
    } else if (auto* label = dynamic_cast<const Label*>(c.get()); label && label->rect.width > 0) {
      text(list, uiToScreen(world, label->rect), label->text(), label->fontSize * scale, faded(label->color, alpha),
           label->align);
    } else if (auto* button = dynamic_cast<const Button*>(c.get()); button && button->rect.width > 0) {
      Rect r = uiToScreen(world, button->rect);
      Color fill = faded(button->color, alpha);
      if (!button->interactable) fill.a *= 0.45f;
      ImVec2 mouse = ImGui::GetIO().MousePos;
      if (button->interactable && r.contains({mouse.x, mouse.y})) fill = {fill.r + 0.12f, fill.g + 0.12f, fill.b + 0.08f, fill.a};
      list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), im(fill), 12 * scale);
      list->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), im(faded({0.9f, 0.78f, 0.47f, 0.63f}, alpha)),
                    12 * scale, 0, 2 * scale);
      Color tc = faded(button->textColor, alpha);
      if (!button->interactable) tc.a *= 0.5f;
      text(list, r, button->text, button->fontSize * scale, tc, TextAlign::Center, false);
    }
  }
  for (const SceneObject* child : object.children()) drawUi(*child, world, list, alpha);
}

// ================================================================================================
// Immediate-mode GUI
// ================================================================================================

// Lower depth lies on top, so the list is drawn from the deepest entry up; entries of one depth keep
// their drawing order.
void Overlay::drawGuiList(World& world, ImDrawList* list) {
  std::vector<gui::DrawCommand> commands = gui::of(world).drawList();
  std::stable_sort(commands.begin(), commands.end(),
                   [](const gui::DrawCommand& a, const gui::DrawCommand& b) { return a.depth > b.depth; });
  const float scale = static_cast<float>(displayOf(world).height) / 800.0f;
  for (const gui::DrawCommand& d : commands) {
    ImVec2 a(d.rect.x, d.rect.y), b(d.rect.x + d.rect.width, d.rect.y + d.rect.height);
    switch (d.kind) {
      case gui::DrawCommand::Kind::Texture:
        list->AddImage(textureId(textures_.get(d.content).id), a, b);
        break;
      case gui::DrawCommand::Kind::Button:
        if (!d.style.empty())
          list->AddImage(textureId(textures_.get(d.style).id), a, b);
        else
          list->AddRectFilled(a, b, IM_COL32(40, 48, 34, 220), 10 * scale);
        text(list, d.rect, d.content, std::min(d.rect.height * 0.5f, 40 * scale), {1, 1, 1, 1}, TextAlign::Center);
        break;
      case gui::DrawCommand::Kind::TextArea:
        list->AddRectFilled(a, b, IM_COL32(10, 14, 10, 170), 8 * scale);
        list->PushClipRect(a, b, true);
        drawTextArea(list, d, scale);
        list->PopClipRect();
        break;
    }
  }
}

// The text at the largest size up to 20 design pixels at which all of its wrapped lines fit the box, as
// a player must be able to read the whole help; below 9 pixels it stays at 9 and the box clips it.
void Overlay::drawTextArea(ImDrawList* list, const gui::DrawCommand& d, float scale) {
  const float padX = 10 * scale, padY = 8 * scale;
  const float wrap = d.rect.width - 2 * padX;
  float size = 20 * scale;
  while (size > 9 * scale &&
         font_->CalcTextSizeA(size, FLT_MAX, wrap, d.content.c_str()).y > d.rect.height - 2 * padY)
    size -= 1 * scale;
  list->AddText(font_, size, ImVec2(d.rect.x + padX, d.rect.y + padY), IM_COL32(240, 240, 230, 255),
                d.content.c_str(), nullptr, wrap);
}

// ================================================================================================
// Frame times
// ================================================================================================

void Overlay::drawStats(const FrameStats& stats, ImDrawList* list) {
  FrameStats last = stats.recent(120);
  char line[160];
  std::snprintf(line, sizeof line, "%.0f fps  mean %.2f ms  p99 %.2f ms  (%zu frames)",
                last.meanMs() > 0 ? 1000.0 / last.meanMs() : 0.0, last.meanMs(), last.p99Ms(), stats.frames());
  list->AddRectFilled(ImVec2(8, 8), ImVec2(560, 44), IM_COL32(0, 0, 0, 170), 6);
  list->AddText(font_, 22, ImVec2(16, 14), IM_COL32(180, 255, 180, 255), line);
}

}  // namespace hunt::desktop
