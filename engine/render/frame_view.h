#pragma once
// The frame view: the one picture of a frame. After every step the engine writes down what the frame
// shows, and everything that looks at a frame reads it: the window and the web page paint it, the
// runner prints it (`print draw`) and clicks into it, the screen audit checks it. Nothing else walks
// the scene to find out what is on screen. Headless, where nobody paints, a step writes down only
// what clicks reach, and the rest when a reader asks for it.
//
// It holds the eye and the 3D draws (gathered when a painter asks, see `threeD`) and one ordered list
// of 2D draw commands in screen pixels, painted first to last. The engine UI (panels, pictures,
// labels, buttons, widget labels), the touch controls, the immediate-mode GUI and every component
// that draws in 2D (a `Drawing2D`, such as the hunt's minimap) emit into that list.
//
// A new 2D element: derive its component from `Drawing2D` and emit in `draw2D`; it is painted, printed
// and audited from then on with no change to any front end.

#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core.h"
#include "engine/design_space.h"
#include "engine/immediate_gui.h"
#include "engine/ui.h"

namespace hunt {

class Display;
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

  // The shapes the overlays draw (touch controls, minimap), with `rect` the box around them; made in
  // place at the end of `out`, or as a value.
  static Draw2D circle(Vec2 centre, float radius, Color color, float thickness = 0);
  static Draw2D line(Vec2 from, Vec2 to, Color color, float thickness = 1);
  static Draw2D& circle(std::vector<Draw2D>& out, Vec2 centre, float radius, Color color, float thickness = 0);
  static Draw2D& line(std::vector<Draw2D>& out, Vec2 from, Vec2 to, Color color, float thickness = 1);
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
  // Where on screen the scene shows, when the 2D list covers all the rest with opaque pictures (a
  // scope's body round its glass): screen pixels, y down, none overlapping. Empty: everywhere.
  std::vector<Rect> shownIn;
};

// A component that draws in 2D: called once per frame while its object is active and it is enabled,
// when the frame's list is built. What it draws takes no clicks (a Button does).
class Drawing2D : public Component {
 public:
  virtual void draw2D(std::vector<Draw2D>& out, Vec2 screen) const = 0;
};

class FrameView : public EngineSystem {
 public:
  // The 2D list of the last frame, in painting order. Headless it is built only when asked for (see
  // `settled`); the clicks below never need it.
  const std::vector<Draw2D>& draws() const {
    assert(!listPending_ && "the 2D list of a headless frame is read through settled() or current()");
    return draws_;
  }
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
  // Said while a frame is stepped, by whatever covers the screen with opaque pictures: the scene
  // shows only inside `screen` (and the other rectangles said this frame), so painters need not draw
  // it elsewhere. Holds for this frame only; a rectangle that meets one said before merges with it.
  void showSceneOnlyIn(const World& world, Rect screen);

  // What a click can reach, in painting order: a button's face, or a panel's backdrop or a GUI
  // button (no `button`: it stops the click).
  struct ClickTarget {
    Rect rect;
    Ref<Button> button;
  };

  // The UI classes a component type is, as bits; for the rebuild. A frame meets the same few types
  // again and again: they sit in a small open-addressed table, found in a probe or two.
  class UiKinds {
   public:
    enum : std::uint8_t { kWidget = 1, kWidgetLabel = 2, kPanel = 4, kImage = 8, kLabel = 16, kButton = 32 };
    std::uint8_t of(const Component& c) {
      const TypeInfo* type = c.type();
      const Slot& home = slots_[homeOf(type)];
      return type && home.type == type ? home.kinds : lookUp(c);
    }

   private:
    struct Slot {
      const TypeInfo* type = nullptr;
      std::uint8_t kinds = 0;
    };
    size_t homeOf(const TypeInfo* type) const {
      return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 40) &
             (slots_.size() - 1);
    }
    std::uint8_t lookUp(const Component& c);
    Slot& slotOf(const TypeInfo* type);
    void grow();
    std::vector<Slot> slots_ = std::vector<Slot>(32);
    size_t used_ = 0;
  };

  void frameStep(World& world) override;
  // A drawn world gets the whole list; a headless one only what the next frame's clicks and
  // shortcuts read, and the list is built when someone asks (`settled`).
  void frameEnd(World& world) override;
  // Writes the list now (tests, and a host before its first frame).
  void rebuild(World& world);
  // The list of the last frame, built now if a headless frame left it for later. Exact while the
  // world is as the frame left it: the runner settles before a command that could change it when
  // something reads the picture before the next frame.
  FrameView& settled(World& world);
  // The list as of now: rebuilt when no frame has ended since the last build or a scene was loaded
  // between frames (a script's `load` and then `click`).
  FrameView& current(World& world);

 private:
  void build(World& world, bool wholeList);
  // The world's display and GUI, found once per world: a world keeps its systems for its life.
  struct Services {
    const World* world = nullptr;
    Display* display = nullptr;
    gui::Gui* gui = nullptr;
  };
  Services& servicesOf(World& world);
  Services services_;
  void addGuiEntries(World& world, bool wholeList);
  void pressAndRelease(World& world);
  void orderUiObjects(const World& world, bool wholeList);
  void findUiObjects(const World& world, bool wholeList);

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
    std::vector<std::pair<int, Rect>> guiButtons;
  } scratch_;
  UiKinds uiKinds_;
  // The tree version scratch_.objects was ordered at, and whether for the whole list (the clicks
  // alone need only the objects with a panel, a button or a picture).
  std::optional<std::uint64_t> orderedTree_;
  bool orderedWhole_ = false;
  bool widgets_ = false;  // whether an active object carries a widget (which fades its UI), at that version

  std::vector<Draw2D> draws_;
  std::vector<ClickTarget> clicks_;
  bool listPending_ = false;  // a headless frame ended without writing draws_
  int width_ = 0, height_ = 0;
  bool panelShown_ = false;
  long builtFrame_ = -1;
  long threeDFrame_ = -2;
  ThreeDView threeD_;
  std::vector<Rect> shownIn_;  // as showSceneOnlyIn said them, in the frame shownInFrame_
  long shownInFrame_ = -1;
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
