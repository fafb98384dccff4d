#pragma once
// The engine's UI: text labels, and buttons with a clickable flag and bound actions.
//
// A button's bindings are scene data, run in order on a click:
//   "onClick": [{"target": "GameMaster", "call": "MasterChild.PauSe"},
//               {"target": "HUD/PausePanel", "setActive": true}]

#include <optional>
#include <string>
#include <vector>

#include "engine/core.h"

namespace hunt {

class Label : public Component {
 public:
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
  bool interactable = true;
  std::vector<ButtonBinding> onClick;

  // Runs the bindings when the button can be clicked: alive, enabled, on an active object, interactable.
  // Returns whether it could.
  bool click();

  static void reflect(TypeBuilder<Button>& t);

 private:
  void clickCommand();
};

template <>
struct FieldCodec<ButtonBinding> {
  static const char* kind() { return "{\"target\": path, \"call\": \"Type.Command\"} or {\"target\": path, \"setActive\": bool}"; }
  static bool decode(const DataValue& v, ButtonBinding& out, const RefResolver& r, std::string& error);
  static std::string encode(const ButtonBinding& b);
};

}  // namespace hunt
