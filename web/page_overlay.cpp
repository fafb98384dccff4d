/*
 * Paints a frame's flat layers onto one canvas, from back to front: a backdrop when no 3D scene
 * was drawn, the radar, the touch controls, the widget tree, then the immediate-mode GUI. The draw
 * entry point opens the canvas, remembers the pointer for hover tests and runs the layers; since
 * nothing is sorted between them, their call order decides what covers what. The widget tree is
 * walked recursively, with opacity multiplied on the way down. Sizes are given for a 1280 by 800
 * design and scaled to the display.
 */
#include "web/page_overlay.h"

#include <algorithm>
#include <cmath>

// Sections: per frame · backdrop and minimap · touch controls · engine UI · immediate-mode GUI

namespace hunt::web {

namespace {

Color rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
// Scales only the alpha, so a fading widget keeps its hue: alpha 0.8 faded by 0.5 gives 0.4.
Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Disabled components are passed over rather than ending the search, so a later enabled one of the
// same type still counts. Null means none is enabled, and callers must test for it.
template <class T>
const T* enabledOn(const SceneObject& o) {
  for (const T* c : o.getComponents<T>())
    if (c->enabled()) return c;
  return nullptr;
}

// Where a widget label's text goes: the rectangle of a label, button or panel on its object or of
// the button it sits on; else its local position taken from the middle of the design space (y up).
Rect widgetLabelRect(const SceneObject& o) {
  // A rectangle of zero width counts as not placed, here and in drawUi, and the search moves on to
  // the next candidate.
  if (const Label* l = enabledOn<Label>(o); l && l->rect.width > 0) return l->rect;
  if (const Button* b = enabledOn<Button>(o); b && b->rect.width > 0) return b->rect;
  // The label takes the middle band of the panel, 40% of its height starting 30% down: a panel at
  // y 100 with height 200 gives a band from 160 to 240.
  if (const Panel* p = enabledOn<Panel>(o); p && p->rect.width > 0)
    return {p->rect.x, p->rect.y + p->rect.height * 0.3f, p->rect.width, p->rect.height * 0.4f};
  if (o.parent())
    if (const Button* b = enabledOn<Button>(*o.parent()); b && b->rect.width > 0) return b->rect;
  Vec3 p = o.transform().localPosition();
  // A 600 by 60 box centred on the point, with y flipped because rectangles grow downwards. Local
  // position (100, 50) has its centre at (740, 350), so the box starts at (440, 320).
  return {640 + p.x - 300, 400 - p.y - 30, 600, 60};
}

}  // namespace

// ================================================================================================
// Per frame
// ================================================================================================

PageOverlay::PageOverlay(std::filesystem::path textureFolder, const paint::Font* font)
    : textures_(std::move(textureFolder)) {
  canvas_.setFont(font);
}

void PageOverlay::draw(World& world, Vec2 pointer, const desktop::TouchControls* touchControls, bool sceneDrawn) {
  const Display& display = displayOf(world);
  Vec2 size{static_cast<float>(display.width), static_cast<float>(display.height)};
  // Must be set before drawUi runs, which compares it with button rectangles already converted to
  // screen pixels; the pointer has to be in those pixels too.
  pointer_ = pointer;
  canvas_.begin(display.width, display.height);
  // The backdrop is opaque and fills the whole canvas, so it may only go first and only when there
  // is no 3D picture to hide.
  if (!sceneDrawn) drawBackdrop(world, size);
  drawMinimap(world, size);
  if (touchControls) drawTouchControls(*touchControls, size);
  for (const SceneObject* root : world.roots()) drawUi(*root, world, 1);
  drawGuiList(world);
  canvas_.end();
}

void PageOverlay::text(Rect box, const std::string& s, float size, Color c, TextAlign align, bool shadow) {
  // The shadow goes down before the text so that the text covers it. Its offset grows with the
  // font: size 50 shifts it 3 pixels right and down.
  if (shadow) canvas_.text({box.x + size * 0.06f, box.y + size * 0.06f, box.width, box.height}, s, size, rgba(0, 0, 0, 160), align);
  canvas_.text(box, s, size, c, align);
}

// ================================================================================================
// Backdrop and minimap
// ================================================================================================

// A scene without a camera (the splash, the menus) sits on a dusk-over-the-savanna gradient.
void PageOverlay::drawBackdrop(World& world, Vec2 size) {
  canvas_.verticalGradient({0, 0, size.x, size.y}, rgba(24, 44, 30, 255), rgba(120, 84, 40, 255));
  const float ground = size.y * 0.78f;
  const Color shade = rgba(30, 26, 16, 255);
  canvas_.rect({0, ground, size.x, size.y - ground}, shade);
  // Seven flat-topped tree silhouettes. Position and size come from the index alone, so the trees
  // stand still from frame to frame. On a 1280 by 800 canvas, i = 1 gives x = 281.6 + 14 = 295.6
  // and s = 800 * 0.062 = 49.6.
  for (int i = 0; i < 7; ++i) {
    float x = size.x * (0.08f + 0.14f * static_cast<float>(i)) + static_cast<float>((i * 37) % 23);
    float s = size.y * (0.05f + 0.012f * static_cast<float>((i * 5) % 4));
    canvas_.rect({x - s * 0.06f, ground - s * 1.4f, s * 0.12f, s * 1.4f}, shade);
    // The crown spans from 1.7 s to 1.25 s above the ground and the trunk reaches 1.4 s, so the
    // two overlap and leave no gap.
    canvas_.roundedRect({x - s, ground - s * 1.7f, 2 * s, s * 0.45f}, s * 0.4f, shade);
  }
  // The build's title is a stand-by for an otherwise bare screen: a GUI command, or a label or
  // button found under a root, suppresses it.
  bool anything = !gui::of(world).drawList().empty();
  for (const SceneObject* root : world.roots())
    anything = anything || root->getComponentInChildren<Label>() || root->getComponentInChildren<Button>();
  if (!anything)
    text({0, size.y * 0.3f, size.x, size.y * 0.2f}, world.build().title, size.y * 0.14f, {0.95f, 0.88f, 0.7f, 1},
         TextAlign::Center);
}

// A heading-up radar of the ground around the player: the player in the middle, the animals as dots.
void PageOverlay::drawMinimap(World& world, Vec2 size) {
  SceneObject* map = world.findByName("TolvMapSystem");
  SceneObject* player = world.findWithTag("Player");
  if (!map || !player) return;
  // The smaller of the two ratios keeps the radar round and in proportion on wide or tall
  // canvases: 2560 by 800 still gives 1.
  const float scale = std::min(size.x / 1280, size.y / 800);
  const float radius = 95 * scale, range = 120;
  const Vec2 centre{size.x - radius - 24 * scale, radius + 110 * scale};
  canvas_.circle(centre, radius, rgba(20, 34, 22, 170));
  canvas_.ring(centre, radius, 3 * scale, rgba(230, 225, 200, 200));
  canvas_.line({centre.x, centre.y - radius}, {centre.x, centre.y + radius}, 1, rgba(230, 225, 200, 50));
  canvas_.line({centre.x - radius, centre.y}, {centre.x + radius, centre.y}, 1, rgba(230, 225, 200, 50));
  const Vec3 at = player->transform().position();
  const float yaw = player->transform().eulerAngles().y * kDegToRad;
  for (SceneObject* animal : world.findAllWithTag("Enemy")) {
    Vec3 d = animal->transform().position() - at;
    // Turns the world offset into the player's own axes, ignoring height. At yaw 90 degrees an
    // animal 10 units along +x gets right = 0 and ahead = 10, so it shows straight up on the
    // radar.
    float right = d.x * std::cos(yaw) - d.z * std::sin(yaw);
    float ahead = d.x * std::sin(yaw) + d.z * std::cos(yaw);
    float len = std::hypot(right, ahead);
    // Animals out of range are pulled in along their bearing and sit at the rim, so their
    // direction still reads: at distance 240 both parts are halved. A zero distance never reaches
    // the division.
    if (len > range) {
      right *= range / len;
      ahead *= range / len;
    }
    // Ahead is subtracted because screen y grows downwards. The 6 unit margin keeps the 5 unit dot
    // within the rim: at scale 1 the farthest dot is centred 89 pixels out of 95.
    canvas_.circle({centre.x + right / range * (radius - 6 * scale), centre.y - ahead / range * (radius - 6 * scale)},
                   5 * scale, rgba(230, 60, 40, 255));
  }
  // The player's marker always points up, since the map turns around it, and is drawn last so that
  // no dot covers it.
  canvas_.triangle({centre.x, centre.y - 10 * scale}, {centre.x - 7 * scale, centre.y + 7 * scale},
                   {centre.x + 7 * scale, centre.y + 7 * scale}, rgba(250, 250, 240, 255));
}

// ================================================================================================
// Touch controls
// ================================================================================================

void PageOverlay::drawTouchControls(const desktop::TouchControls& controls, Vec2 size) {
  const Color ring = rgba(255, 255, 255, 90), fill = rgba(20, 30, 20, 70), strong = rgba(255, 255, 255, 150);
  const desktop::TouchControls::Look l = controls.look(size);
  canvas_.circle(l.stick, l.stickRadius, fill);
  canvas_.ring(l.stick, l.stickRadius, 3, ring);
  canvas_.circle(l.knob, l.knobRadius, strong);

  canvas_.circle(l.fire, l.fireRadius, l.fireHeld ? rgba(200, 60, 40, 170) : rgba(160, 40, 30, 110));
  canvas_.ring(l.fire, l.fireRadius, 3, ring);
  const float u = l.unit * 10;
  // A cartridge shape: the body runs from 1.5 u above the button's centre to 3 u below it, and the
  // circle of radius u on its top edge forms the rounded tip.
  canvas_.roundedRect({l.fire.x - u, l.fire.y - u * 1.5f, 2 * u, u * 4.5f}, u * 0.3f, strong);
  canvas_.circle({l.fire.x, l.fire.y - u * 1.5f}, u, strong);

  canvas_.circle(l.scope, l.scopeRadius, fill);
  canvas_.ring(l.scope, l.scopeRadius, 3, ring);
  canvas_.ring(l.scope, l.unit * 24, 3, strong);
  // The arms reach 10 units past the 24 unit ring, which makes the crosshair.
  const float arm = l.unit * 34;
  canvas_.line({l.scope.x - arm, l.scope.y}, {l.scope.x + arm, l.scope.y}, 2, strong);
  canvas_.line({l.scope.x, l.scope.y - arm}, {l.scope.x, l.scope.y + arm}, 2, strong);
}

// ================================================================================================
// Engine UI
// ================================================================================================

void PageOverlay::drawUi(const SceneObject& object, World& world, float alpha) {
  if (!object.activeInHierarchy()) return;
  // The parameter is this call's own copy, so siblings are unaffected while descendants inherit
  // the product: 0.5 under 0.5 draws at 0.25.
  if (const Widget* w = enabledOn<Widget>(object)) alpha *= std::clamp(w->alpha, 0.0f, 1.0f);
  // Opacity can only shrink further down because each factor is clamped to at most 1, so the whole
  // subtree can be skipped.
  if (alpha < 0.01f) return;
  const float scale = static_cast<float>(displayOf(world).height) / 800.0f;
  for (const auto& c : object.components()) {
    if (!c->alive() || !c->enabled()) continue;
    // The text comes from the WidgetLabel, while size, colour and alignment are borrowed from an
    // enabled Label on the same object, or default to 30, white and centred.
    if (auto* wl = dynamic_cast<const WidgetLabel*>(c.get())) {
      const Label* style = enabledOn<Label>(object);
      text(uiToScreen(world, widgetLabelRect(object)), wl->text, (style ? style->fontSize : 30) * scale,
           faded(style ? style->color : Color{1, 1, 1, 1}, alpha), style ? style->align : TextAlign::Center);
    } else if (auto* panel = dynamic_cast<const Panel*>(c.get()); panel && panel->rect.width > 0) {
      Rect r = uiToScreen(world, panel->rect);
      canvas_.roundedRect(r, 18 * scale, faded(panel->color, alpha));
      canvas_.roundedOutline(r, 18 * scale, 3 * scale, faded({0.9f, 0.78f, 0.47f, 0.8f}, alpha));
      text({r.x, r.y + 14 * scale, r.width, 60 * scale}, panel->title, 44 * scale, {0.98f, 0.9f, 0.65f, alpha},
           TextAlign::Center);
    } else if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->rect.width > 0) {
      if (auto* library = world.system<TextureLibrary>()) library->resolve(world, image->texture);
      canvas_.image(textures_.get(image->texture).id, uiToScreen(world, image->rect), faded(image->color, alpha));
    } else if (auto* label = dynamic_cast<const Label*>(c.get()); label && label->rect.width > 0) {
      text(uiToScreen(world, label->rect), label->text(), label->fontSize * scale, faded(label->color, alpha), label->align);
    } else if (auto* button = dynamic_cast<const Button*>(c.get()); button && button->rect.width > 0) {
      Rect r = uiToScreen(world, button->rect);
      Color fill = faded(button->color, alpha);
      if (!button->interactable) fill.a *= 0.45f;
      // The highlight is for buttons that can be pressed; disabled ones stay dimmed under the
      // pointer.
      if (button->interactable && r.contains(pointer_)) fill = {fill.r + 0.12f, fill.g + 0.12f, fill.b + 0.08f, fill.a};
      canvas_.roundedRect(r, 12 * scale, fill);
      canvas_.roundedOutline(r, 12 * scale, 2 * scale, faded({0.9f, 0.78f, 0.47f, 0.63f}, alpha));
      Color tc = faded(button->textColor, alpha);
      if (!button->interactable) tc.a *= 0.5f;
      text(r, button->text, button->fontSize * scale, tc, TextAlign::Center, false);
    }
  }
  // Children follow their parent's components, so they lie on top of it.
  for (const SceneObject* child : object.children()) drawUi(*child, world, alpha);
}

// ================================================================================================
// Immediate-mode GUI
// ================================================================================================

// Lower depth lies on top, so the list is drawn from the deepest entry up.
void PageOverlay::drawGuiList(World& world) {
  // A copy, so sorting leaves the GUI's own list in the order it was issued.
  std::vector<gui::DrawCommand> commands = gui::of(world).drawList();
  // The sort must be stable: entries of equal depth keep their order, and the later one covers the
  // earlier.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const gui::DrawCommand& a, const gui::DrawCommand& b) { return a.depth > b.depth; });
  const float scale = static_cast<float>(displayOf(world).height) / 800.0f;
  const paint::Font* font = canvas_.font();
  for (const gui::DrawCommand& d : commands) {
    switch (d.kind) {
      case gui::DrawCommand::Kind::Texture: canvas_.image(textures_.get(d.content).id, d.rect); break;
      case gui::DrawCommand::Kind::Button:
        // A non-empty style is a texture name and replaces the plain rounded box.
        if (!d.style.empty())
          canvas_.image(textures_.get(d.style).id, d.rect);
        else
          canvas_.roundedRect(d.rect, 10 * scale, rgba(40, 48, 34, 220));
        // Half the button's height, capped at 40 design pixels: at scale 1, height 60 gives 30 and
        // height 100 gives 40.
        text(d.rect, d.content, std::min(d.rect.height * 0.5f, 40 * scale), {1, 1, 1, 1}, TextAlign::Center);
        break;
      case gui::DrawCommand::Kind::TextArea: {
        canvas_.roundedRect(d.rect, 8 * scale, rgba(10, 14, 10, 170));
        // Without a font nothing can be measured or wrapped; the box stays and the loop goes on to
        // the next command.
        if (!font) break;
        // The largest size up to 20 design pixels at which the wrapped text fits the box; at least 9.
        const float padX = 10 * scale, padY = 8 * scale, wrapWidth = d.rect.width - 2 * padX;
        float size = 20 * scale;
        // The text is wrapped again at each size, since smaller letters change the line breaks and
        // with them the height.
        while (size > 9 * scale && font->measure(font->wrap(d.content, size, wrapWidth), size).y > d.rect.height - 2 * padY)
          size -= scale;
        // Text too long even at the smallest size is cut at the box. The clip must be popped
        // before the next command, or that would be cut too.
        canvas_.pushClip(d.rect);
        canvas_.textAt({d.rect.x + padX, d.rect.y + padY}, font->wrap(d.content, size, wrapWidth), size,
                       rgba(240, 240, 230, 255));
        canvas_.popClip();
        break;
      }
    }
  }
}

}  // namespace hunt::web
