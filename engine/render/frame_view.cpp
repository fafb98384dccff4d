#include "engine/render/frame_view.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/camera.h"
#include "engine/core/host_access.h"
#include "engine/first_person.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/prop_scatter.h"
#include "engine/render/sun.h"
#include "engine/textures.h"
#include "engine/touch_controls.h"
#include "engine/widgets.h"

// Sections: the engine UI · the 2D list · clicks · the 3D draws

namespace hunt {

namespace {

void outline(Draw2D& d, Draw2D::Kind kind, Vec2 a, Color color, float thickness, Rect box) {
  d.kind = kind;
  d.a = a;
  d.color = color;
  d.thickness = thickness;
  d.rect = box;
}

void makeCircle(Draw2D& d, Vec2 centre, float radius, Color color, float thickness) {
  outline(d, Draw2D::Kind::Circle, centre, color, thickness,
          {centre.x - radius, centre.y - radius, radius * 2, radius * 2});
  d.radius = radius;
}

void makeLine(Draw2D& d, Vec2 from, Vec2 to, Color color, float thickness) {
  outline(d, Draw2D::Kind::Line, from, color, thickness,
          {std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x), std::abs(to.y - from.y)});
  d.b = to;
}

}  // namespace

Draw2D Draw2D::circle(Vec2 centre, float radius, Color color, float thickness) {
  Draw2D d;
  makeCircle(d, centre, radius, color, thickness);
  return d;
}

Draw2D Draw2D::line(Vec2 from, Vec2 to, Color color, float thickness) {
  Draw2D d;
  makeLine(d, from, to, color, thickness);
  return d;
}

Draw2D& Draw2D::circle(std::vector<Draw2D>& out, Vec2 centre, float radius, Color color, float thickness) {
  Draw2D& d = out.emplace_back();
  makeCircle(d, centre, radius, color, thickness);
  return d;
}

Draw2D& Draw2D::line(std::vector<Draw2D>& out, Vec2 from, Vec2 to, Color color, float thickness) {
  Draw2D& d = out.emplace_back();
  makeLine(d, from, to, color, thickness);
  return d;
}

Rect designToScreen(const World& world, Rect design) { return uiToScreen(world, design); }

// DejaVu Sans Bold's advances, in ems, by the kind of character: close enough to say whether a word
// fits its box without a font at hand (the headless runner has none).
float textWidth(const std::string& text, float size) {
  float ems = 0, widest = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      widest = std::max(widest, ems);
      ems = 0;
      continue;
    }
    if ((ch & 0xC0) == 0x80) continue;  // the rest of a UTF-8 character
    ems += ch == ' '                                                                 ? 0.35f
           : (ch == 'i' || ch == 'l' || ch == 'j' || ch == '.' || ch == ',' || ch == ':' || ch == '!' ||
              ch == '\'' || ch == '|')                                                ? 0.36f
           : (ch == 'f' || ch == 't' || ch == 'r' || ch == 'I' || ch == 'J' || ch == '(' || ch == ')') ? 0.46f
           : (ch == 'M' || ch == 'W' || ch == 'm' || ch == 'w')                          ? 0.98f
           : (ch >= 'A' && ch <= 'Z')                                                    ? 0.76f
           : (ch >= '0' && ch <= '9')                                                    ? 0.7f
                                                                                         : 0.66f;
  }
  return std::max(widest, ems) * size;
}

// ================================================================================================
// The engine UI
// ================================================================================================

namespace {

}  // namespace

// Which of the UI's classes a component's type is, asked once per type (`of` finds most in their
// home slot): a rebuild meets the same few types on every frame.
std::uint8_t FrameView::UiKinds::lookUp(const Component& c) {
  auto probe = [&c] {
    return static_cast<std::uint8_t>((c.is<Widget>() ? kWidget : 0) | (c.is<WidgetLabel>() ? kWidgetLabel : 0) |
                                     (c.is<Panel>() ? kPanel : 0) | (c.is<Image>() ? kImage : 0) |
                                     (c.is<Label>() ? kLabel : 0) | (c.is<Button>() ? kButton : 0));
  };
  const TypeInfo* type = c.type();
  if (!type) return probe();
  Slot* slot = &slotOf(type);
  if (!slot->type) {
    if (2 * (used_ + 1) > slots_.size()) {
      grow();
      slot = &slotOf(type);
    }
    *slot = {type, probe()};
    ++used_;
  }
  return slot->kinds;
}

// The slot of `type`, or the empty one where it would go.
FrameView::UiKinds::Slot& FrameView::UiKinds::slotOf(const TypeInfo* type) {
  const size_t mask = slots_.size() - 1;
  size_t at = homeOf(type);
  while (slots_[at].type && slots_[at].type != type) at = (at + 1) & mask;
  return slots_[at];
}

void FrameView::UiKinds::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& s : old)
    if (s.type) slotOf(s.type) = s;
}

namespace {

using UiKinds = FrameView::UiKinds;

// The first enabled component of `o` that is a T (its kind's bit).
template <class T>
const T* enabledOn(const SceneObject& o, UiKinds& kinds, std::uint8_t bit) {
  for (const auto& c : o.components())
    if (c->alive() && c->enabled() && (kinds.of(*c) & bit)) return kindCast<T>(c.get());
  return nullptr;
}

Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// How an object of the UI shows: its widgets' alpha times its ancestors', and its scale (a tween
// grows a panel from nothing about the middle of the screen).
struct Look {
  float alpha = 1;
  Vec2 scale{1, 1};
  bool hidden() const { return alpha < 0.01f || std::abs(scale.x) < 1e-3f || std::abs(scale.y) < 1e-3f; }
};

// `widgets`: whether any active object carries a widget; without one no object fades.
Look lookOf(const SceneObject& o, UiKinds& kinds, bool widgets) {
  Look look;
  for (const SceneObject* at = &o; at; at = at->parent()) {
    if (const Widget* w = widgets ? enabledOn<Widget>(*at, kinds, UiKinds::kWidget) : nullptr)
      look.alpha *= std::clamp(w->alpha, 0.0f, 1.0f);
    Vec3 s = at->transform().localScale();
    look.scale = {look.scale.x * s.x, look.scale.y * s.y};
  }
  return look;
}

Rect scaled(Rect design, Vec2 scale) {
  const float cx = kDesignWidth / 2, cy = kDesignHeight / 2;
  float x0 = cx + (design.x - cx) * scale.x, x1 = cx + (design.x + design.width - cx) * scale.x;
  float y0 = cy + (design.y - cy) * scale.y, y1 = cy + (design.y + design.height - cy) * scale.y;
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

// Where a widget label's text goes: the rectangle of a label, button or panel on its object or of
// the button it sits on, held on the screen as that element is; else its local position taken from
// the middle of the design space (y up), as a canvas places an element without one.
struct Placed {
  Rect rect;
  UiAnchor anchor = UiAnchor::Stretch;
};
Placed widgetLabelRect(const SceneObject& o, UiKinds& kinds) {
  if (const Label* l = enabledOn<Label>(o, kinds, UiKinds::kLabel); l && l->rect.width > 0) return {l->rect, l->anchor};
  if (const Button* b = enabledOn<Button>(o, kinds, UiKinds::kButton); b && b->rect.width > 0) return {b->rect, b->anchor};
  if (const Panel* p = enabledOn<Panel>(o, kinds, UiKinds::kPanel); p && p->rect.width > 0)
    return {{p->rect.x, p->rect.y + p->rect.height * 0.3f, p->rect.width, p->rect.height * 0.4f}, p->anchor};
  if (o.parent())
    if (const Button* b = enabledOn<Button>(*o.parent(), kinds, UiKinds::kButton); b && b->rect.width > 0)
      return {b->rect, b->anchor};
  Vec3 p = o.transform().localPosition();
  return {{kDesignWidth / 2 + p.x - 300, kDesignHeight / 2 - p.y - 30, 600, 60}};
}

// Emits the UI of one object, its components in their order: what clicks reach, and without `out`
// nothing more (a headless frame).
class UiEmitter {
 public:
  UiEmitter(World& world, const Display& d, std::vector<Draw2D>* out, std::vector<FrameView::ClickTarget>& clicks,
            UiKinds& kinds, bool widgets)
      : world_(world), out_(out), clicks_(clicks), kinds_(kinds), widgets_(widgets) {
    fontScale_ = static_cast<float>(d.height) / kDesignHeight;
    pointer_ = world.input().pointer();
  }

  void object(SceneObject& o, bool& panelShown) {
    const Look look = lookOf(o, kinds_, widgets_);
    if (look.hidden()) return;
    look_ = look;
    source_ = &o;
    for (const auto& c : o.components()) {
      if (!c->alive() || !c->enabled()) continue;
      const std::uint8_t kind = kinds_.of(*c);
      if (kind & UiKinds::kWidgetLabel) {
        if (out_) widgetLabel(o, *kindCast<WidgetLabel>(c.get()));
      } else if (kind & UiKinds::kPanel) {
        panelShown = true;
        if (auto* panel = kindCast<Panel>(c.get()); panel->rect.width > 0) this->panel(*panel);
      } else if (auto* image = kind & UiKinds::kImage ? kindCast<Image>(c.get()) : nullptr;
                 image && image->rect.width > 0) {
        this->image(*image);
      } else if (auto* label = kind & UiKinds::kLabel ? kindCast<Label>(c.get()) : nullptr;
                 label && label->rect.width > 0) {
        if (out_) text(screen(label->rect, label->anchor), label->text(), label->fontSize, label->color, label->align, true);
      } else if (auto* button = kind & UiKinds::kButton ? kindCast<Button>(c.get()) : nullptr;
                 button && button->rect.width > 0) {
        this->button(*button);
      }
    }
  }

 private:
  Rect screen(Rect design, UiAnchor anchor) const { return uiToScreen(world_, scaled(design, look_.scale), anchor); }
  Rect screen(const Placed& p) const { return screen(p.rect, p.anchor); }
  float px(float design) const { return design * fontScale_ * std::min(std::abs(look_.scale.x), std::abs(look_.scale.y)); }

  Draw2D& add(Draw2D::Kind kind, Rect rect, Color color) {
    Draw2D& d = out_->emplace_back();
    d.kind = kind;
    d.rect = rect;
    d.color = faded(color, look_.alpha);
    d.source = source_;
    return d;
  }

  void text(Rect box, const std::string& s, float designSize, Color color, TextAlign align, bool shadow) {
    if (s.empty()) return;
    Draw2D& d = add(Draw2D::Kind::Text, box, color);
    d.text = s;
    d.size = px(designSize);
    d.align = align;
    d.shadow = shadow;
  }

  void panel(const Panel& p) {
    Rect r = screen(p.rect, p.anchor);
    clicks_.push_back({r, nullptr});
    if (!out_) return;
    Draw2D& back = add(Draw2D::Kind::RoundedRect, r, p.color);
    back.radius = px(18);
    back.takesClicks = true;
    Draw2D& edge = add(Draw2D::Kind::RoundedRect, r, {0.9f, 0.78f, 0.47f, 0.8f});
    edge.radius = px(18);
    edge.thickness = px(3);
    text({r.x, r.y + px(14), r.width, px(60)}, p.title, 44, {0.98f, 0.9f, 0.65f, 1}, TextAlign::Center, true);
  }

  void image(const Image& image) {
    // The library says a missing picture once; without one the painter says it.
    if (auto* library = world_.system<TextureLibrary>()) library->resolve(world_, image.texture);
    if (!out_) return;
    Draw2D& d = add(Draw2D::Kind::Image, screen(image.rect, image.anchor), image.color);
    d.texture = image.texture;
  }

  void button(Button& b) {
    Rect r = screen(b.rect, b.anchor);
    clicks_.push_back({r, &b});
    if (!out_) return;
    Color fill = b.color;
    if (!b.interactable) fill.a *= 0.45f;
    if (b.interactable && r.contains(pointer_)) fill = {fill.r + 0.12f, fill.g + 0.12f, fill.b + 0.08f, fill.a};
    Draw2D& face = add(Draw2D::Kind::RoundedRect, r, fill);
    face.radius = px(12);
    face.takesClicks = true;
    face.button = &b;
    Draw2D& edge = add(Draw2D::Kind::RoundedRect, r, {0.9f, 0.78f, 0.47f, 0.63f});
    edge.radius = px(12);
    edge.thickness = px(2);
    Color tc = b.textColor;
    if (!b.interactable) tc.a *= 0.5f;
    text(r, b.text, b.fontSize, tc, TextAlign::Center, false);
  }

  void widgetLabel(const SceneObject& o, const WidgetLabel& label) {
    const Label* style = enabledOn<Label>(o, kinds_, UiKinds::kLabel);
    text(screen(widgetLabelRect(o, kinds_)), label.text, style ? style->fontSize : 30, style ? style->color : Color{1, 1, 1, 1},
         style ? style->align : TextAlign::Center, true);
  }

  World& world_;
  std::vector<Draw2D>* out_;
  std::vector<FrameView::ClickTarget>& clicks_;
  UiKinds& kinds_;
  bool widgets_;
  float fontScale_ = 1;
  Vec2 pointer_;
  Look look_;
  SceneObject* source_ = nullptr;
};

template <class T>
void addObjectsOf(const World& world, std::vector<SceneObject*>& objects) {
  for (const Component* c : world.findComponents<T>()) objects.push_back(&c->object());
}

}  // namespace

// The objects that carry UI, in the order a walk of the scene meets them: later lies on top. Each
// object's place in the tree is its root's place among the roots (their creation order), then its
// index among its siblings, level by level; the places share one buffer kept from frame to frame.
// The order is kept while the tree stays as it was; debug builds check that it would come out the same.
// What clicks reach needs only the objects with a panel, a button or a picture (whose miss is said),
// in the same order.
void FrameView::orderUiObjects(const World& world, bool wholeList) {
  if (orderedTree_ == world.treeVersion() && orderedWhole_ == wholeList) {
#ifndef NDEBUG
    const std::vector<SceneObject*> kept = scratch_.objects;
    const bool widgets = widgets_;
    findUiObjects(world, wholeList);
    assert(kept == scratch_.objects && widgets == widgets_ && "the tree changed without its version moving on");
#endif
    return;
  }
  findUiObjects(world, wholeList);
  orderedTree_ = world.treeVersion();
  orderedWhole_ = wholeList;
}

void FrameView::findUiObjects(const World& world, bool wholeList) {
  std::vector<SceneObject*>& objects = scratch_.objects;
  objects.clear();
  widgets_ = world.findComponent<Widget>() != nullptr;
  addObjectsOf<Panel>(world, objects);
  addObjectsOf<Image>(world, objects);
  addObjectsOf<Button>(world, objects);
  if (wholeList) {
    addObjectsOf<Label>(world, objects);
    addObjectsOf<WidgetLabel>(world, objects);
  }
  std::sort(objects.begin(), objects.end());
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  std::vector<std::uint64_t>& places = scratch_.places;
  std::vector<UiPlace>& keyed = scratch_.keyed;
  places.clear();
  keyed.clear();
  for (SceneObject* object : objects) {
    const size_t begin = places.size();
    const SceneObject* o = object;
    for (; o->parent(); o = o->parent()) {
      const auto& siblings = o->parent()->children();
      places.push_back(static_cast<std::uint64_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
    }
    places.push_back(o->creationOrder());
    std::reverse(places.begin() + static_cast<std::ptrdiff_t>(begin), places.end());
    keyed.push_back({begin, places.size(), object});
  }
  std::sort(keyed.begin(), keyed.end(), [&places](const UiPlace& x, const UiPlace& y) {
    return std::lexicographical_compare(places.begin() + static_cast<std::ptrdiff_t>(x.begin),
                                        places.begin() + static_cast<std::ptrdiff_t>(x.end),
                                        places.begin() + static_cast<std::ptrdiff_t>(y.begin),
                                        places.begin() + static_cast<std::ptrdiff_t>(y.end));
  });
  for (size_t i = 0; i < keyed.size(); ++i) objects[i] = keyed[i].object;
}


// ================================================================================================
// The 2D list
// ================================================================================================

void FrameView::rebuild(World& world) { build(world, true); }

// The whole list, or (a headless frame) only what clicks reach and whether a panel shows: the
// clicks come out the same either way, in the same order.
void FrameView::build(World& world, bool wholeList) {
  const Display& display = *servicesOf(world).display;
  width_ = display.width;
  height_ = display.height;
  const Vec2 size{static_cast<float>(width_), static_cast<float>(height_)};
  clicks_.clear();
  panelShown_ = false;

  if (wholeList) {
    draws_.clear();
    // Drawings of the game's own (the minimap) lie under the controls and the UI.
    for (Drawing2D* drawing : world.findComponents<Drawing2D>()) {
      if (!drawing->enabled()) continue;
      const size_t first = draws_.size();
      drawing->draw2D(draws_, size);
      for (size_t i = first; i < draws_.size(); ++i) {
        assert(!draws_[i].takesClicks && "a Drawing2D draws what takes no clicks");
        draws_[i].source = &drawing->object();
      }
    }
  }

  std::vector<Draw2D>& ui = scratch_.ui;
  ui.clear();
  orderUiObjects(world, wholeList);
  UiEmitter emit(world, display, wholeList ? &ui : nullptr, clicks_, uiKinds_, widgets_);
  for (SceneObject* o : scratch_.objects) emit.object(*o, panelShown_);

  if (wholeList) {
    if (TouchControls* touch = world.system<TouchControls>();
        touch && !panelShown_ && world.findComponent<FirstPersonMotor>())
      touch->draw(draws_, size);
    draws_.insert(draws_.end(), std::make_move_iterator(ui.begin()), std::make_move_iterator(ui.end()));
  }
  addGuiEntries(world, wholeList);
  builtFrame_ = world.time().frameCount;
  if (builtScene_ != world.sceneName()) builtScene_ = world.sceneName();
  builtSceneIndex_ = world.sceneIndex();
  listPending_ = !wholeList;
}

// Lower depth lies on top, so the GUI's list goes from the deepest entry up; entries of one depth
// keep their drawing order. Its buttons take clicks.
void FrameView::addGuiEntries(World& world, bool wholeList) {
  const std::vector<gui::DrawCommand>& drawn = servicesOf(world).gui->drawList();
  if (!wholeList) {
    std::vector<std::pair<int, Rect>>& buttons = scratch_.guiButtons;
    buttons.clear();
    for (const gui::DrawCommand& c : drawn)
      if (c.kind == gui::DrawCommand::Kind::Button) buttons.emplace_back(c.depth, c.rect);
    std::stable_sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& button : buttons) clicks_.push_back({button.second, nullptr});
    return;
  }
  std::vector<gui::DrawCommand>& commands = scratch_.commands;
  commands = drawn;
  std::stable_sort(commands.begin(), commands.end(),
                   [](const gui::DrawCommand& a, const gui::DrawCommand& b) { return a.depth > b.depth; });
  for (gui::DrawCommand& c : commands) {
    Draw2D& d = draws_.emplace_back();
    d.kind = Draw2D::Kind::Gui;
    d.rect = c.rect;
    d.depth = c.depth;
    d.takesClicks = c.kind == gui::DrawCommand::Kind::Button;
    // A GUI button's words: half its height, at most 40 design pixels.
    if (d.takesClicks) {
      d.size = std::min(c.rect.height * 0.5f, 40 * static_cast<float>(height_) / kDesignHeight);
      clicks_.push_back({c.rect, nullptr});
    }
    d.gui = std::move(c);
  }
}

FrameView& FrameView::settled(World& world) {
  if (listPending_) rebuild(world);
  return *this;
}

FrameView& FrameView::current(World& world) {
  if (listPending_ || builtFrame_ != world.time().frameCount || builtScene_ != world.sceneName() ||
      builtSceneIndex_ != world.sceneIndex())
    rebuild(world);
  return *this;
}

void FrameView::frameEnd(World& world) { build(world, world.drawn()); }

FrameView::Services& FrameView::servicesOf(World& world) {
  if (services_.world != &world) services_ = {&world, &displayOf(world), &gui::of(world)};
  return services_;
}

FrameView& frameViewOf(World& world) { return systemOrAdd<FrameView>(world); }

// ================================================================================================
// Clicks
// ================================================================================================

Button* FrameView::buttonAt(Vec2 screen) const {
  for (auto it = clicks_.rbegin(); it != clicks_.rend(); ++it) {
    if (!it->rect.contains(screen)) continue;
    Button* b = it->button.get();
    return b && b->isActiveAndEnabled() && b->interactable ? b : nullptr;
  }
  return nullptr;
}

bool FrameView::drawn(const Button& button) const {
  return std::any_of(clicks_.begin(), clicks_.end(), [&](const ClickTarget& t) { return t.button.get() == &button; });
}

// The middle of the face, unless something that takes clicks covers it; then the first point of a
// coarse grid over the face that reaches it.
std::optional<Vec2> FrameView::clickPoint(const Button& button) const {
  for (const ClickTarget& t : clicks_) {
    if (t.button.get() != &button) continue;
    const Rect& r = t.rect;
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    if (buttonAt(middle) == &button) return middle;
    for (int gy = 1; gy < 8; ++gy)
      for (int gx = 1; gx < 8; ++gx) {
        Vec2 p{r.x + r.width * static_cast<float>(gx) / 8, r.y + r.height * static_cast<float>(gy) / 8};
        if (buttonAt(p) == &button) return p;
      }
    return std::nullopt;
  }
  return std::nullopt;
}

// A button clicks on a press and a release that both land on it as it was drawn: a press made
// before it was on screen (a trigger held as the win panel appears) never clicks it.
void FrameView::pressAndRelease(World& world) {
  const Input& input = world.input();
  if (input.pointerDown()) pressed_ = buttonAt(input.pointer());
  if (input.pointerUp()) {
    Button* pressed = pressed_.get();
    pressed_ = nullptr;
    if (pressed && buttonAt(input.pointer()) == pressed) pressed->click();
  }
}

void FrameView::frameStep(World& world) {
  pressAndRelease(world);
  // Shortcuts of the buttons on screen (the pause button's key).
  std::vector<Ref<Button>> keyed;
  for (const ClickTarget& t : clicks_)
    if (Button* b = t.button.get(); b && !b->shortcut.empty() && world.input().getButtonDown(b->shortcut))
      keyed.emplace_back(b);
  for (const Ref<Button>& b : keyed)
    if (Button* button = b.get(); button && clickPoint(*button)) button->click();
}

// ================================================================================================
// The 3D draws
// ================================================================================================

namespace {

bool meet(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect bothIn(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// A painter draws the scene once per rectangle, so rectangles that meet become the one round both:
// a pixel drawn twice would take the translucent draws twice.
void FrameView::showSceneOnlyIn(const World& world, Rect screen) {
  if (shownInFrame_ != world.time().frameCount) shownIn_.clear();
  shownInFrame_ = world.time().frameCount;
  if (!(screen.width > 0 && screen.height > 0)) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < shownIn_.size(); ++i)
      if (meet(shownIn_[i], screen)) {
        screen = bothIn(shownIn_[i], screen);
        shownIn_.erase(shownIn_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
  }
  shownIn_.push_back(screen);
}

namespace {

Eye eyeOf(const Camera& c) {
  const Transform& t = c.transform();
  return {t.position(), t.rotation(), c.fieldOfView, c.nearClip, c.farClip};
}

}  // namespace

const ThreeDView& FrameView::threeD(const World& world) {
  if (threeDFrame_ == builtFrame_) return threeD_;
  threeDFrame_ = builtFrame_;
  ThreeDView& v = threeD_;
  std::optional<Eye> last = v.eye;
  v.eye.reset();
  v.gunEye.reset();
  v.meshes.clear();
  v.overlays.clear();
  v.scatters.clear();

  // The main camera, or else (a menu whose camera carries another tag) the first active one; the gun
  // view is the first enabled camera besides it.
  const Camera* main = Camera::main(world);
  if (main && !main->isActiveAndEnabled()) main = nullptr;
  const Camera* gun = nullptr;
  for (const Camera* c : world.findComponents<Camera>()) {
    if (!c->enabled()) continue;
    if (!main) main = c;
    else if (c != main && !gun) gun = c;
  }
  if (main) v.eye = eyeOf(*main);
  // While a panel hides the player's camera (pause, level done) the scene stays behind the panel as
  // the player last saw it; a new scene forgets it.
  const std::string scene = world.sceneName() + "#" + std::to_string(world.sceneIndex());
  if (!main && last && lastScene_ == scene) v.eye = last;
  lastScene_ = scene;
  if (main && gun) v.gunEye = eyeOf(*gun);
  v.shownIn.clear();
  if (!v.eye) return v;
  if (shownInFrame_ == builtFrame_) v.shownIn = shownIn_;

  v.environment = Environment::at(world, v.eye->position);
  if (const Sun* sun = Sun::of(world)) {
    v.sunDirection = sun->direction();
    v.sunColor = {sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1};
  } else {
    v.sunDirection = ThreeDView{}.sunDirection;
    v.sunColor = ThreeDView{}.sunColor;
  }
  for (const MeshRenderer* r : world.findComponents<MeshRenderer>())
    if (r->enabled()) (r->overlay ? v.overlays : v.meshes).push_back(r);
  for (const PropScatter* s : world.findComponents<PropScatter>())
    if (s->enabled()) v.scatters.push_back(s);
  return v;
}

}  // namespace hunt
