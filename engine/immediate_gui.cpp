#include "engine/core/host_access.h"
#include "engine/immediate_gui.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/textures.h"

namespace hunt::gui {

bool Gui::button(Rect rect, const std::string& text, const GuiStyle& style) {
  Rect screen = toScreen(rect);
  switch (current_.type) {
    case EventType::PointerDown:
      // Overlapping buttons: the first one drawn takes the press.
      if (!pressedIn_ && screen.contains(current_.pointer)) pressedIn_ = screen;
      return false;
    case EventType::PointerUp:
      if (pressedIn_ && *pressedIn_ == screen) {
        pressedIn_.reset();
        return screen.contains(current_.pointer);
      }
      return false;
    case EventType::Repaint: {
      const std::string& texture = look(style, screen);
      DrawCommand& c = add(DrawCommand::Kind::Button, screen, text, missing(texture));
      c.style = texture;
      c.label = text.empty() ? style.name : text;
      return false;
    }
  }
  return false;
}

void Gui::drawTexture(Rect rect, const std::string& texture) {
  if (current_.type != EventType::Repaint) return;
  add(DrawCommand::Kind::Texture, toScreen(rect), texture, missing(texture));
}

// Made in place at the end of the list: a repaint pass draws the same few entries every frame.
DrawCommand& Gui::add(DrawCommand::Kind kind, Rect screen, const std::string& content, bool placeholder) {
  DrawCommand& c = drawing_.emplace_back();
  c.kind = kind;
  c.rect = screen;
  c.content = content;
  c.depth = depth_;
  c.placeholder = placeholder;
  return c;
}

// Pressed while the pointer, held down since it went down in this button, is over it (dragging off
// shows that letting go now will not click); hover while it is over it and not held.
const std::string& Gui::look(const GuiStyle& style, Rect screen) const {
  const bool over = screen.contains(current_.pointer);
  const bool held = world_ && world_->input().pointerHeld();
  if (held && over && pressedIn_ && *pressedIn_ == screen && !style.active.empty()) return style.active;
  if (over && !held && !style.hover.empty()) return style.hover;
  return style.normal;
}

bool Gui::missing(const std::string& texture) const {
  if (texture.empty() || !world_) return false;
  TextureLibrary* library = world_->system<TextureLibrary>();
  return library && !library->resolve(*world_, texture);
}

void Gui::textArea(Rect rect, const std::string& text) {
  if (current_.type != EventType::Repaint) return;
  add(DrawCommand::Kind::TextArea, toScreen(rect), text, false);
}

void Gui::runPasses(World& world, const std::function<void()>& runPass) {
  world_ = &world;
  const Input& input = world.input();
  std::vector<Event> events;
  if (input.pointerDown()) events.push_back({EventType::PointerDown, input.pointer()});
  if (input.pointerUp()) events.push_back({EventType::PointerUp, input.pointer()});
  for (const Event& e : events) {
    beginPass(e);
    runPass();
    // A release ends the press whether or not a button saw it.
    if (e.type == EventType::PointerUp) pressedIn_.reset();
  }
  beginPass({EventType::Repaint, input.pointer()});
  drawing_.clear();
  runPass();
  drawn_.swap(drawing_);
  drawing_.clear();
}

Rect Gui::toScreen(Rect design) const {
  Vec3 a = matrix_.transformPoint({design.x, design.y, 0});
  Vec3 b = matrix_.transformPoint({design.x + design.width, design.y + design.height, 0});
  float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return {left, top, std::max(a.x, b.x) - left, std::max(a.y, b.y) - top};
}

void Gui::beginPass(Event e) {
  current_ = e;
  matrix_ = Mat4::identity();
  depth_ = 0;
  // A press belongs to the pointer going down now; an earlier one that never saw its release is gone.
  if (e.type == EventType::PointerDown) pressedIn_.reset();
}

std::optional<std::string> Gui::checkpointState(std::string&) const {
  if (!pressedIn_) return std::string();
  return nlohmann::json{pressedIn_->x, pressedIn_->y, pressedIn_->width, pressedIn_->height}.dump();
}

bool Gui::restoreCheckpointState(std::string_view state, std::string&) {
  pressedIn_.reset();
  if (state.empty()) return true;
  nlohmann::json j = nlohmann::json::parse(state);
  pressedIn_ = Rect{j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
  return true;
}

Gui& of(World& world) { return systemOrAdd<Gui>(world); }

Mat4 designSpaceMatrix(const World& world, float designWidth, float designHeight) {
  const Display& display = displayOf(world);
  // A design size that is not positive would scale to infinity; such a space draws unscaled.
  float sx = designWidth > 0 ? static_cast<float>(display.width) / designWidth : 1.0f;
  float sy = designHeight > 0 ? static_cast<float>(display.height) / designHeight : 1.0f;
  return Mat4::scaling({sx, sy, 1});
}

void installImgui(WorldHost& world) {
  Gui* gui = &of(world);
  // Systems live as long as their world, so the driver may hold on to the Gui.
  world.setGuiDriver([gui](World& w, const std::function<void()>& runPass) { gui->runPasses(w, runPass); });
}

}  // namespace hunt::gui

bool hunt::FieldCodec<hunt::gui::GuiStyle>::decode(const DataValue& v, gui::GuiStyle& out,
                                                   const RefResolver& r, std::string& error) {
  const DataValue::Object* fields = v.asObject();
  if (!fields) {
    error = std::string("expected a GUI style ") + kind() + ", found " + v.kindName();
    return false;
  }
  gui::GuiStyle style;
  for (const auto& [key, value] : *fields) {
    bool ok = true;
    if (key == "normal")
      ok = FieldCodec<std::string>::decode(value, style.normal, r, error);
    else if (key == "active")
      ok = FieldCodec<std::string>::decode(value, style.active, r, error);
    else if (key == "hover")
      ok = FieldCodec<std::string>::decode(value, style.hover, r, error);
    else if (key == "name")
      ok = FieldCodec<std::string>::decode(value, style.name, r, error);
    else if (key == "fontSize")
      ok = FieldCodec<int>::decode(value, style.fontSize, r, error);
    else {
      error = "unknown GUI style entry \"" + key + "\" (a style has normal, hover, active, fontSize and name)";
      return false;
    }
    if (!ok) {
      error = key + ": " + error;
      return false;
    }
  }
  out = std::move(style);
  return true;
}
