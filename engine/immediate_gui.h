#pragma once
// The immediate-mode GUI. Components draw in onGui, which runs once per GUI pass: one pass for each
// pointer event of the frame, then a repaint pass. Only the repaint pass draws; a button reports its
// click in the pass of the pointer release.
//
//   void onGui() override {
//     gui::Gui& g = gui::of(world());
//     g.setDepth(100);
//     g.setMatrix(gui::designSpaceMatrix(world()));   // rectangles in 1280 x 800 design units
//     if (g.button({100, 100, 200, 80}, "", style)) ...;
//     g.drawTexture(crosshairR, crosshairText);
//   }
//
// Each repaint pass leaves a draw list (rectangles already in screen pixels) that the window front end
// draws and tests read.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/design_space.h"

namespace hunt::gui {

enum class EventType { Repaint, PointerDown, PointerUp };

struct Event {
  EventType type = EventType::Repaint;
  Vec2 pointer;  // screen pixels, y down
};

// How a button or text looks: one background texture for each look (normal, pointer over it, pressed
// in it); a look left empty shows the normal one. Textures are names the front end resolves
// (assets/textures/NAME.png). `name` is the words the style's pictures show, for buttons without text.
struct GuiStyle {
  std::string normal;  // background texture
  std::string active;  // background while pressed
  int fontSize = 0;
  std::string hover;   // background while the pointer is over it
  std::string name;
  friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
};

struct DrawCommand {
  enum class Kind { Texture, Button, TextArea } kind;
  Rect rect;            // screen pixels
  std::string content;  // texture name, or the text
  std::string style;    // for buttons: the texture of the look drawn (normal, hover or pressed)
  int depth = 0;
  std::string label;    // for buttons: the text, or the style's name when the text is empty
  bool placeholder = false;  // the texture is missing: the front end draws its placeholder instead
};

class Gui : public EngineSystem {
 public:
  // --- During a pass ---------------------------------------------------------------------------
  const Event& current() const { return current_; }
  const Mat4& matrix() const { return matrix_; }
  void setMatrix(const Mat4& m) { matrix_ = m; }
  int depth() const { return depth_; }
  void setDepth(int depth) { depth_ = depth; }

  // True in the pass of a pointer release inside the rectangle the pointer went down in.
  bool button(Rect rect, const std::string& text, const GuiStyle& style = {});
  void drawTexture(Rect rect, const std::string& texture);
  void textArea(Rect rect, const std::string& text);

  // --- Results -----------------------------------------------------------------------------------
  // What the last repaint pass drew, in drawing order.
  const std::vector<DrawCommand>& drawList() const { return drawn_; }

  // Called by the world's GUI driver.
  void runPasses(World& world, const std::function<void()>& runPass);

  // The button the pointer went down in crosses a scene load: a release there clicks the new scene.
  std::optional<std::string> checkpointState(std::string& whyNot) const override;
  bool restoreCheckpointState(std::string_view state, std::string& error) override;

 private:
  Rect toScreen(Rect design) const;
  DrawCommand& add(DrawCommand::Kind kind, Rect screen, const std::string& content, bool placeholder);
  void beginPass(Event e);
  const std::string& look(const GuiStyle& style, Rect screen) const;
  bool missing(const std::string& texture) const;

  World* world_ = nullptr;  // during runPasses
  Event current_;
  Mat4 matrix_;
  int depth_ = 0;
  std::vector<DrawCommand> drawing_;
  std::vector<DrawCommand> drawn_;
  std::optional<Rect> pressedIn_;  // screen rectangle of the button the pointer went down in
};

Gui& of(World& world);

// Scale from a design space (1280 x 800 unless given) to the screen, per axis.
Mat4 designSpaceMatrix(const World& world, float designWidth = kDesignWidth, float designHeight = kDesignHeight);

// Adds the Gui and makes it the world's GUI driver.
void installImgui(WorldHost& world);

}  // namespace hunt::gui

template <>
struct hunt::FieldCodec<hunt::gui::GuiStyle> {
  static const char* kind() {
    return "{\"normal\": texture, \"hover\": texture, \"active\": texture, \"fontSize\": n, \"name\": text}";
  }
  static bool decode(const DataValue& v, gui::GuiStyle& out, const RefResolver& r, std::string& error);
  static std::string encode(const gui::GuiStyle& s) { return s.normal; }
};
