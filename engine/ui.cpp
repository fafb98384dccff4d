/*
 * Connects the UI components to scene data and carries out button clicks. The reflect functions
 * name the fields data may set, and the codecs turn data values into enums and click bindings, or
 * fail with an error text. A binding's target and command are resolved while decoding, so a click
 * only follows the reference, finds the component and runs the command. Each binding is handled on
 * its own: a missing target or a throwing command is reported and the next one still runs.
 */
#include "engine/ui.h"

#include "engine/camera.h"
#include "engine/design_space.h"

#include <exception>
#include <string>

namespace hunt {

void Label::reflect(TypeBuilder<Label>& t) {
  t.field("text", &Label::text_)
      .field("rect", &Label::rect)
      .field("anchor", &Label::anchor)
      .field("fontSize", &Label::fontSize)
      .field("color", &Label::color)
      .field("align", &Label::align);
}

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("rect", &Button::rect)
      .field("anchor", &Button::anchor)
      .field("text", &Button::text)
      .field("color", &Button::color)
      .field("textColor", &Button::textColor)
      .field("fontSize", &Button::fontSize)
      .field("shortcut", &Button::shortcut)
      .command("click", &Button::clickCommand);
}

void Panel::reflect(TypeBuilder<Panel>& t) {
  t.field("rect", &Panel::rect).field("anchor", &Panel::anchor).field("color", &Panel::color).field("title", &Panel::title);
}

void Image::reflect(TypeBuilder<Image>& t) {
  t.field("rect", &Image::rect).field("anchor", &Image::anchor).field("texture", &Image::texture).field("color", &Image::color);
}

// Names must match exactly, including case. On failure, out keeps its old value.
bool FieldCodec<TextAlign>::decode(const DataValue& v, TextAlign& out, const RefResolver&, std::string& error) {
  const std::string* s = v.asString();
  if (s && *s == "left") out = TextAlign::Left;
  else if (s && *s == "center") out = TextAlign::Center;
  else if (s && *s == "right") out = TextAlign::Right;
  else {
    error = std::string("expected ") + kind();
    return false;
  }
  return true;
}

std::string FieldCodec<TextAlign>::encode(TextAlign a) {
  return a == TextAlign::Left ? "left" : a == TextAlign::Center ? "center" : "right";
}

namespace {
// In the order of UiAnchor.
constexpr const char* kAnchorNames[] = {"stretch", "top-left", "top",         "top-right", "left",
                                        "center",  "right",    "bottom-left", "bottom",    "bottom-right"};
}  // namespace

bool FieldCodec<UiAnchor>::decode(const DataValue& v, UiAnchor& out, const RefResolver&, std::string& error) {
  if (const std::string* s = v.asString())
    for (size_t i = 0; i < std::size(kAnchorNames); ++i)
      if (*s == kAnchorNames[i]) {
        // The index is the enum value, so "top-left" at index 1 becomes the enumerator with value
        // 1. Reordering either list changes what existing scenes mean.
        out = static_cast<UiAnchor>(i);
        return true;
      }
  error = std::string("expected ") + kind();
  return false;
}

// Indexes the table directly, so a new enumerator needs its name added at the same place.
std::string FieldCodec<UiAnchor>::encode(UiAnchor a) { return kAnchorNames[static_cast<size_t>(a)]; }

// ================================================================================================
// Layout on the screen
// ================================================================================================

Rect uiToScreen(const World& world, Rect design, UiAnchor anchor) {
  // Reads the display's size on each call, so the result follows a resize and should not be kept
  // across one.
  const Display& display = displayOf(world);
  return placeOnScreen(design, anchor, static_cast<float>(display.width), static_cast<float>(display.height));
}

// Adapter for the command table: it drops the bool that click returns.
void Button::clickCommand() { click(); }

namespace {
// A bound command that throws is said once and the click goes on with the next binding, as a throwing
// hook is: a click from the runner or the front end must not take the game down.
void runBinding(const Button& button, const ButtonBinding& b, Component& target) {
  std::string what;
  try {
    // Success returns here, so everything after the handlers deals with a failure.
    b.command->run(target);
    return;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  std::string where = button.typeName() + " on " + button.object().path();
  std::string command = b.type->name + "." + b.command->name;
  // The first argument identifies the failure by button, command and target. It leaves out the
  // exception's text, so the same binding failing with another message is not a new case.
  button.world().diagnoseOnce(where + "|click|" + command + "|" + b.targetPath,
                              where + ": click command " + command + " on " + b.targetPath + " failed: " + what);
}
}  // namespace

bool Button::click() {
  if (!isActiveAndEnabled() || !interactable) return false;
  // Copy: a bound command may change this button's bindings or destroy it.
  std::vector<ButtonBinding> bindings = onClick;
  for (const ButtonBinding& b : bindings) {
    // The reference is empty once the target is gone, which leaves only the stored path to report.
    SceneObject* target = b.target.get();
    if (!target) {
      reportMissing("click target " + b.targetPath);
      continue;
    }
    // Tests whether a value is present, not the value itself: an optional holding false still
    // counts and deactivates the target.
    if (b.setActive) {
      // The component is looked up at each click, since the binding holds only its type.
      target->setActive(*b.setActive);
    } else if (Component* c = target->getComponent(*b.type)) {
      runBinding(*this, b, *c);
    } else {
      reportMissing(b.type->name + " on click target " + b.targetPath);
    }
  }
  // True means the button accepted the click, even when a target was missing or a command failed.
  return true;
}

bool FieldCodec<ButtonBinding>::decode(const DataValue& v, ButtonBinding& out, const RefResolver& r,
                                       std::string& error) {
  const DataValue* target = v.member("target");
  if (!v.asObject() || !target) {
    error = std::string("expected ") + kind();
    return false;
  }
  // Built in a local and moved out at the end, so a failed decode leaves out untouched.
  ButtonBinding b;
  SceneObject* object = nullptr;
  if (!codec_detail::resolvePath(*target, r, object, error)) return false;
  // Resolving can succeed and still yield no object, which a binding cannot use.
  if (!object) {
    error = "a click binding needs a target";
    return false;
  }
  b.target = object;
  // Keeps the resolved object's own path rather than the text from the data.
  b.targetPath = object->path();
  // setActive is looked for first, so a "call" beside it is ignored.
  if (const DataValue* active = v.member("setActive")) {
    if (!active->asBool()) {
      error = "setActive: expected true or false";
      return false;
    }
    b.setActive = *active->asBool();
  } else if (const DataValue* call = v.member("call"); call && call->asString()) {
    const std::string& text = *call->asString();
    // Splits at the first dot: "MasterChild.PauSe" gives type "MasterChild" and command "PauSe".
    // No registry, no dot or an unknown type leaves the type null and so the command null, which
    // lets one check cover them all.
    size_t dot = text.find('.');
    const Registry* registry = r.registry();
    b.type = registry && dot != std::string::npos ? registry->find(text.substr(0, dot)) : nullptr;
    b.command = b.type ? b.type->command(text.substr(dot + 1)) : nullptr;
    if (!b.command) {
      error = "call: \"" + text + "\" is not a known Type.Command";
      return false;
    }
  } else {
    error = std::string("expected ") + kind();
    return false;
  }
  out = std::move(b);
  return true;
}

// Gives a readable line such as "GameMaster MasterChild.PauSe", not the object form that decode
// reads. A live target shows its current path, a lost one the stored path.
std::string FieldCodec<ButtonBinding>::encode(const ButtonBinding& b) {
  std::string target = b.target ? b.target->path() : b.targetPath;
  if (b.setActive) return target + " setActive " + formatBool(*b.setActive);
  return target + " " + (b.type ? b.type->name + "." + b.command->name : std::string("?"));
}

}  // namespace hunt
