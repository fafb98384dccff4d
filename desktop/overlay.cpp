#include "desktop/overlay.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "desktop/window.h"

// Sections: set-up · per frame · the 2D commands · frame times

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

void Overlay::draw(World& world, const FrameStats* stats, bool sceneDrawn, const std::vector<Draw2D>& frontEnd) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The window may be drawn at any size; the layers follow the display the world is told about.
  FrameView& view = frameViewOf(world);
  Vec2 size{static_cast<float>(view.width()), static_cast<float>(view.height())};
  ImGui::GetIO().DisplaySize = ImVec2(size.x, size.y);
  ImGui::NewFrame();
  ImDrawList* list = ImGui::GetBackgroundDrawList();

  if (!sceneDrawn) drawBackdrop(world, list, size, view.draws().empty());
  for (const Draw2D& d : view.draws()) paint(world, list, d);
  for (const Draw2D& d : frontEnd) paint(world, list, d);
  if (stats) {
    for (const Draw2D& d : statsCommands(*stats)) paint(world, list, d);
  }

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// A scene without a camera (the splash, the menus) sits on a dusk-over-the-savanna gradient.
void Overlay::drawBackdrop(World& world, ImDrawList* list, Vec2 size, bool nothingElse) {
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
  if (nothingElse)
    text(list, {0, size.y * 0.3f, size.x, size.y * 0.2f}, world.build().title, size.y * 0.14f, {0.95f, 0.88f, 0.7f, 1},
         TextAlign::Center);
}

// ================================================================================================
// The 2D commands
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

void Overlay::paint(World& world, ImDrawList* list, const Draw2D& d) {
  ImVec2 a(d.rect.x, d.rect.y), b(d.rect.x + d.rect.width, d.rect.y + d.rect.height);
  switch (d.kind) {
    case Draw2D::Kind::Rect:
    case Draw2D::Kind::RoundedRect:
      if (d.thickness > 0)
        list->AddRect(a, b, im(d.color), d.radius, 0, d.thickness);
      else
        list->AddRectFilled(a, b, im(d.color), d.radius);
      break;
    case Draw2D::Kind::Image:
      list->AddImage(textureId(textures_.get(d.texture).id), a, b, ImVec2(0, 0), ImVec2(1, 1), im(d.color));
      break;
    case Draw2D::Kind::Text:
      text(list, d.rect, d.text, d.size, d.color, d.align, d.shadow);
      break;
    case Draw2D::Kind::Circle: {
      const int segments = std::clamp(static_cast<int>(d.radius / 2), 12, 64);
      if (d.thickness > 0)
        list->AddCircle(im(d.a), d.radius, im(d.color), segments, d.thickness);
      else
        list->AddCircleFilled(im(d.a), d.radius, im(d.color), segments);
      break;
    }
    case Draw2D::Kind::Triangle:
      list->AddTriangleFilled(im(d.a), im(d.b), im(d.c), im(d.color));
      break;
    case Draw2D::Kind::Line:
      list->AddLine(im(d.a), im(d.b), im(d.color), std::max(1.0f, d.thickness));
      break;
    case Draw2D::Kind::Gui:
      paintGui(world, list, d);
      break;
  }
}

void Overlay::paintGui(World& world, ImDrawList* list, const Draw2D& entry) {
  const gui::DrawCommand& d = entry.gui;
  const float scale = static_cast<float>(frameViewOf(world).height()) / kDesignHeight;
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
      text(list, d.rect, d.content, entry.size, {1, 1, 1, 1}, TextAlign::Center);
      break;
    case gui::DrawCommand::Kind::TextArea:
      list->AddRectFilled(a, b, IM_COL32(10, 14, 10, 170), 8 * scale);
      list->PushClipRect(a, b, true);
      drawTextArea(list, d, scale);
      list->PopClipRect();
      break;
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

// The F3 overlay: the front end's own two commands, painted over the frame view's.
std::vector<Draw2D> Overlay::statsCommands(const FrameStats& stats) {
  FrameStats last = stats.recent(120);
  char line[160];
  std::snprintf(line, sizeof line, "%.0f fps  mean %.2f ms  p99 %.2f ms  (%zu frames)",
                last.meanMs() > 0 ? 1000.0 / last.meanMs() : 0.0, last.meanMs(), last.p99Ms(), stats.frames());
  std::vector<Draw2D> out(2);
  out[0].kind = Draw2D::Kind::RoundedRect;
  out[0].rect = {8, 8, 552, 36};
  out[0].radius = 6;
  out[0].color = {0, 0, 0, 170 / 255.0f};
  out[1].kind = Draw2D::Kind::Text;
  out[1].rect = {16, 8, 536, 36};
  out[1].text = line;
  out[1].size = 22;
  out[1].color = {180 / 255.0f, 1, 180 / 255.0f, 1};
  return out;
}

}  // namespace hunt::desktop
