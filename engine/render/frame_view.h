#pragma once
// The frame view: the one picture of a frame. After every step the engine writes down what the frame
// shows, and everything that looks at a frame reads it: the window and the web page paint it, the
// runner prints it (`print draw`) and clicks into it, the screen audit checks it. Nothing else walks
// the scene to find out what is on screen.
//
// It holds the eye and the 3D draws (gathered when a painter asks, see `threeD`) and one ordered list
// of 2D draw commands in screen pixels, painted first to last. The engine UI (panels, pictures,
// labels, buttons, widget labels), the touch controls, the immediate-mode GUI and every component
// that draws in 2D (a `Drawing2D`, such as the hunt's minimap) emit into that list.
//
// A new 2D element: derive its component from `Drawing2D` and emit in `draw2D`; it is painted, printed
// and audited from then on with no change to any front end.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/design_space.h"
#include "engine/immediate_gui.h"
#include "engine/ui.h"

namespace hunt {

class MeshRenderer;
class PropScatter;
class Environment;

struct Draw2D {
  enum class Kind {
    Rect,         // filled (or outlined, `thickness` > 0) rectangle
    RoundedRect,  // the same with corners of `radius`
    Image,        // `texture` stretched over `rect`, tinted by `color`
    Text,         // `text` of `size` pixels in the box `rect`, aligned; `wrap` fits it inside the box
    Circle,       // centre `a`, `radius`; filled or outlined
    Triangle,     // `a`, `b`, `c`, filled
    Line,         // `a` to `b`, `thickness` wide
    Gui,          // an entry of the immediate-mode GUI's draw list, as it drew it (`gui`)
  };
  Kind kind = Kind::Rect;
  Rect rect;               // screen pixels, y down
  Color color{1, 1, 1, 1};
  float radius = 0;
  float thickness = 0;     // 0: filled
  Vec2 a, b, c;
  std::string text;        // Text
  std::string texture;     // Image
  float size = 0;          // Text: font size in pixels
  TextAlign align = TextAlign::Left;
  bool shadow = false;     // Text: a dark copy beneath, for text over the scene
  bool wrap = false;       // Text: wrapped to the box and shrunk until it fits
  int depth = 0;           // the immediate-mode GUI's depth (lower lies on top); 0 for the rest
  Ref<SceneObject> source;  // the object that made it; null for the front end's and the touch controls'
  // What a click on this command reaches: set on a button's face (the button) and on a panel's
  // backdrop (nothing: it stops clicks to what lies beneath). Labels and decoration take no clicks.
  bool takesClicks = false;
  Ref<Button> button;
  gui::DrawCommand gui;    // Gui
};

// Where the scene is seen from.
struct Eye {
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60, nearClip = 0.3f, farClip = 1000;
};

// The 3D part of a frame: what the main camera sees and the rifle in the player's hands.
struct ThreeDView {
  std::optional<Eye> eye;      // none: the scene has no camera (menus, the splash)
  std::optional<Eye> gunEye;   // the gun view's camera, drawing the overlay meshes over the scene
  const Environment* environment = nullptr;
  Vec3 sunDirection{0.4f, -0.8f, 0.45f};  // a scene without a Sun: a light from high up, a little warm
  Color sunColor{1, 0.96f, 0.88f, 1};
  std::vector<const MeshRenderer*> meshes;    // seen by the main camera
  std::vector<const MeshRenderer*> overlays;  // seen by the gun view
  std::vector<const PropScatter*> scatters;
};

// A component that draws in 2D: called once per frame while its object is active and it is enabled.
class Drawing2D : public Component {
 public:
  virtual void draw2D(std::vector<Draw2D>& out, Vec2 screen) const = 0;
};

class FrameView : public EngineSystem {
 public:
  // The 2D list of the last frame, in painting order.
  const std::vector<Draw2D>& draws() const { return draws_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The 3D draws of the last frame, gathered on the first call after the frame (only painters ask).
  const ThreeDView& threeD(const World& world);

  // The top-most drawn button under a screen point that may be clicked now; nullptr where nothing or
  // a panel lies on top, or the button on top is disabled or not interactable.
  Button* buttonAt(Vec2 screen) const;
  // Whether `button` was drawn in the last frame and nothing that takes clicks lies over all of it:
  // a click in the middle of its face reaches it.
  std::optional<Vec2> clickPoint(const Button& button) const;
  bool drawn(const Button& button) const;
  // Whether an active panel is on screen (the window frees the pointer then).
  bool panelShown() const { return panelShown_; }

  // The UI classes a component type is, as bits; for the rebuild.
  class UiKinds {
   public:
    enum : std::uint8_t { kWidget = 1, kWidgetLabel = 2, kPanel = 4, kImage = 8, kLabel = 16, kButton = 32 };
    std::uint8_t of(const Component& c);

   private:
    std::unordered_map<const TypeInfo*, std::uint8_t> known_;
  };

  void frameStep(World& world) override;
  void frameEnd(World& world) override;
  // Writes the list now (tests, and a host before its first frame).
  void rebuild(World& world);
  // The list as of now: rebuilt when no frame has ended since the last build or a scene was loaded
  // between frames (a script's `load` and then `click`).
  FrameView& current(World& world);

 private:
  void pressAndRelease(World& world);
  void orderUiObjects(const World& world);
  void findUiObjects(const World& world);

  // Where an object of the UI lies in the tree: places[begin, end) of the scratch below.
  struct UiPlace {
    size_t begin, end;
    SceneObject* object;
  };
  // Working lists of a rebuild, kept so that a frame allocates nothing once they have grown.
  struct Scratch {
    std::vector<SceneObject*> objects;
    std::vector<std::uint64_t> places;
    std::vector<UiPlace> keyed;
    std::vector<Draw2D> ui;
    std::vector<gui::DrawCommand> commands;
  } scratch_;
  UiKinds uiKinds_;
  std::optional<std::uint64_t> orderedTree_;  // the tree version scratch_.objects was ordered at

  std::vector<Draw2D> draws_;
  int width_ = 0, height_ = 0;
  bool panelShown_ = false;
  long builtFrame_ = -1;
  long threeDFrame_ = -2;
  ThreeDView threeD_;
  std::string lastScene_;
  std::string builtScene_;
  int builtSceneIndex_ = -1;
  Ref<Button> pressed_;  // pressed on a drawn face; it clicks when the release lands on it too
};

// The world's frame view, added on first use.
FrameView& frameViewOf(World& world);

// Design-space rectangle to screen pixels, per axis.
Rect designToScreen(const World& world, Rect design);
// The width of `text` at `size` pixels in the window's font (DejaVu Sans Bold), estimated.
float textWidth(const std::string& text, float size);

// --- The audit of a frame -------------------------------------------------------------------------
// One line per problem: a clickable button not drawn or off screen, text that does not fit its box,
// buttons or texts overlapping, anything hidden that was drawn anyway, no way on.
std::vector<std::string> auditFrame(World& world, bool wayOnNeeded);

}  // namespace hunt
