#pragma once
// The engine's UI: text labels, panels, pictures, and buttons with a clickable flag and bound actions.
// Each has a rectangle in a 1280 x 800 design space, scaled to the screen per axis (as the
// immediate-mode GUI's design space is) unless it is anchored (engine/design_space.h); a zero-sized
// rectangle keeps it off screen.
//
// A button's bindings are scene data, run in order on a click:
//   "onClick": [{"target": "GameMaster", "call": "MasterChild.PauSe"},
//               {"target": "HUD/PausePanel", "setActive": true}]

#include <optional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/design_space.h"

namespace hunt {

// How text sits in its rectangle.
enum class TextAlign { Left, Center, Right };

class Label : public Component {
 public:
  Rect rect;
  UiAnchor anchor = UiAnchor::Stretch;
  float fontSize = 36;  // design units
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Left;

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  static void reflect(TypeBuilder<Label>& t);

 private:
  std::string text_;
};

struct ButtonBinding {
  Ref<SceneObject> target;
  std::string targetPath;           // as written, for messages when the target is gone
  const TypeInfo* type = nullptr;   // with `command`: run that command of the target's component
  const CommandInfo* command = nullptr;
  std::optional<bool> setActive;    // or: activate / deactivate the target
};

class Button : public Component {
 public:
  Rect rect;
  UiAnchor anchor = UiAnchor::Stretch;
  std::string text;
  Color color{0.12f, 0.14f, 0.1f, 0.85f};  // background
  Color textColor{1, 1, 1, 1};
  float fontSize = 30;
  bool interactable = true;
  // A named key or button that clicks it too, while it is drawn ("P" for the hunt's pause button):
  // reachable while the hunt holds the pointer for looking around.
  std::string shortcut;
  std::vector<ButtonBinding> onClick;

  // Runs the bindings when the button can be clicked: alive, enabled, on an active object, interactable.
  // Returns whether it could.
  bool click();

  static void reflect(TypeBuilder<Button>& t);

 private:
  void clickCommand();
};

// A backdrop behind a group of buttons and labels (a pause or result panel). While one is on screen the
// window frees the mouse pointer from looking around, so the player can click.
class Panel : public Component {
 public:
  Rect rect;
  UiAnchor anchor = UiAnchor::Stretch;
  Color color{0.05f, 0.07f, 0.05f, 0.88f};
  std::string title;

  static void reflect(TypeBuilder<Panel>& t);
};

// A picture in a design-space rectangle: a padlock over a locked level button, an icon. Its texture
// is a name from the texture library (assets/textures/NAME.png); `color` tints it, its alpha fades it.
class Image : public Component {
 public:
  Rect rect;
  UiAnchor anchor = UiAnchor::Stretch;
  std::string texture;
  Color color{1, 1, 1, 1};

  static void reflect(TypeBuilder<Image>& t);
};

// The design-space rectangle on the screen, in pixels.
Rect uiToScreen(const World& world, Rect design, UiAnchor anchor = UiAnchor::Stretch);

template <>
struct FieldCodec<TextAlign> {
  static const char* kind() { return "\"left\", \"center\" or \"right\""; }
  static bool decode(const DataValue& v, TextAlign& out, const RefResolver& r, std::string& error);
  static std::string encode(TextAlign a);
};

template <>
struct FieldCodec<UiAnchor> {
  static const char* kind() {
    return "\"stretch\", \"top-left\", \"top\", \"top-right\", \"left\", \"center\", \"right\", \"bottom-left\", "
           "\"bottom\" or \"bottom-right\"";
  }
  static bool decode(const DataValue& v, UiAnchor& out, const RefResolver& r, std::string& error);
  static std::string encode(UiAnchor a);
};

template <>
struct FieldCodec<ButtonBinding> {
  static const char* kind() { return "{\"target\": path, \"call\": \"Type.Command\"} or {\"target\": path, \"setActive\": bool}"; }
  static bool decode(const DataValue& v, ButtonBinding& out, const RefResolver& r, std::string& error);
  static std::string encode(const ButtonBinding& b);
};

}  // namespace hunt
