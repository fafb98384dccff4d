/*
 * Translates a world's 2D commands into Canvas2D calls inside one begin() and end() pair per
 * frame. The public paint() lays a backdrop if no 3D scene was drawn, then walks the view's
 * commands and the front end's extra ones in order, so later ones cover earlier ones. The private
 * paint() dispatches each by kind and passes Gui entries on to paintGui(). Command rectangles and
 * sizes are used as pixels, while the fixed paddings, radii and text limits here are multiplied by
 * `scale`. Picture names are resolved through the lookup given at construction.
 */
#include "paint/frame_painter.h"

#include <algorithm>

// Sections: per frame · the 2D commands

namespace hunt::paint {

namespace {
Color rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
}  // namespace

// ================================================================================================
// Per frame
// ================================================================================================

FramePainter::FramePainter(const Font* font, TextureLookup texture) : texture_(std::move(texture)) {
  // The canvas member is already built by now, so a GL context must be current when a painter is
  // constructed. The font is held by pointer and must outlive it.
  canvas_.setFont(font);
}

void FramePainter::paint(World& world, bool sceneDrawn, std::span<const Draw2D> over) {
  FrameView& view = frameViewOf(world).settled(world);
  const Vec2 size{static_cast<float>(view.width()), static_cast<float>(view.height())};
  canvas_.begin(view.width(), view.height());
  // The title shows only if the view itself has no commands; those in `over` are not counted.
  if (!sceneDrawn) backdrop(world, size, view.draws().empty());
  const float scale = size.y / kDesignHeight;
  for (const Draw2D& d : view.draws()) paint(d, scale);
  for (const Draw2D& d : over) paint(d, scale);
  canvas_.end();
}

// A scene without a camera (the splash, the menus) sits on a dusk-over-the-savanna gradient.
void FramePainter::backdrop(World& world, Vec2 size, bool nothingElse) {
  const Color shade = rgba(30, 26, 16, 255);
  canvas_.verticalGradient({0, 0, size.x, size.y}, rgba(24, 44, 30, 255), rgba(120, 84, 40, 255));
  const float ground = size.y * 0.78f;
  canvas_.rect({0, ground, size.x, size.y - ground}, shade);
  // The horizon: a line of acacia-like shapes.
  for (int i = 0; i < 7; ++i) {
    // The remainder staggers the shapes by 0, 14, 5, 19 and so on pixels. It depends on the index
    // alone, so nothing jitters between frames.
    float x = size.x * (0.08f + 0.14f * static_cast<float>(i)) + static_cast<float>((i * 37) % 23);
    float s = size.y * (0.05f + 0.012f * static_cast<float>((i * 5) % 4));
    canvas_.rect({x - s * 0.06f, ground - s * 1.4f, s * 0.12f, s * 1.4f}, shade);
    // The radius asked for exceeds half the height, so the canvas caps it at 0.225 * s and the
    // crown gets fully round ends.
    canvas_.roundedRect({x - s, ground - s * 1.7f, 2 * s, s * 0.45f}, s * 0.4f, shade);
  }
  // Only a scene that draws nothing else says what it is.
  if (nothingElse)
    text({0, size.y * 0.3f, size.x, size.y * 0.2f}, world.build().title, size.y * 0.14f, {0.95f, 0.88f, 0.7f, 1},
         TextAlign::Center, true);
}

// ================================================================================================
// The 2D commands
// ================================================================================================

void FramePainter::text(Rect box, const std::string& s, float size, Color c, TextAlign align, bool shadow) {
  // Drawn first so that the text covers it; at size 50 the shadow lies 3 pixels right and down.
  if (shadow) canvas_.text({box.x + size * 0.06f, box.y + size * 0.06f, box.width, box.height}, s, size, rgba(0, 0, 0, 160), align);
  canvas_.text(box, s, size, c, align);
}

void FramePainter::image(const std::string& name, Rect r, Color tint) {
  const Picture picture = texture_(name);
  canvas_.image(picture.texture, r, tint, picture.blocks);
}

void FramePainter::paint(const Draw2D& d, float scale) {
  switch (d.kind) {
    case Draw2D::Kind::Rect:
    // Both kinds share one call: `radius` rounds the corners, and a `thickness` above 0 draws the
    // outline instead of a fill.
    case Draw2D::Kind::RoundedRect: canvas_.roundedRect(d.rect, d.radius, d.color, d.thickness); break;
    case Draw2D::Kind::Image: image(d.texture, d.rect, d.color); break;
    case Draw2D::Kind::Text:
      if (d.wrap && canvas_.font()) {
        // Wrapped to its box and shrunk until every line fits.
        const Font& font = *canvas_.font();
        float size = d.size;
        std::string lines = font.wrap(d.text, size, d.rect.width);
        // Every size is wrapped afresh, because smaller text fits more words on a line. The loop
        // gives up once the size is no longer above 9 * scale, so very long text can still
        // overflow.
        while (size > 9 * scale && font.measure(lines, size).y > d.rect.height) {
          size -= scale;
          lines = font.wrap(d.text, size, d.rect.width);
        }
        text(d.rect, lines, size, d.color, d.align, d.shadow);
      } else {
        text(d.rect, d.text, d.size, d.color, d.align, d.shadow);
      }
      break;
    case Draw2D::Kind::Circle: canvas_.circle(d.a, d.radius, d.color, d.thickness); break;
    case Draw2D::Kind::Triangle: canvas_.triangle(d.a, d.b, d.c, d.color); break;
    // Thinner lines are raised to one pixel so they do not fade out between pixel centres.
    case Draw2D::Kind::Line: canvas_.line(d.a, d.b, std::max(1.0f, d.thickness), d.color); break;
    case Draw2D::Kind::Gui: paintGui(d, scale); break;
  }
}

void FramePainter::paintGui(const Draw2D& entry, float scale) {
  const gui::DrawCommand& d = entry.gui;
  switch (d.kind) {
    case gui::DrawCommand::Kind::Texture: image(d.content, d.rect); break;
    case gui::DrawCommand::Kind::Button:
      // A style is a picture name looked up like any other; without one the button gets a plain
      // panel.
      if (!d.style.empty())
        image(d.style, d.rect);
      else
        canvas_.roundedRect(d.rect, 10 * scale, rgba(40, 48, 34, 220));
      text(d.rect, d.content, entry.size, {1, 1, 1, 1}, TextAlign::Center, true);
      break;
    case gui::DrawCommand::Kind::TextArea: {
      canvas_.roundedRect(d.rect, 8 * scale, rgba(10, 14, 10, 170));
      // The panel is already drawn, so without a font the area still shows, only empty.
      if (!canvas_.font()) break;
      // The largest size up to 20 design pixels at which the wrapped text fits the box; at least 9.
      const Font& font = *canvas_.font();
      // Padding comes off both sides: at scale 1 a 300 by 100 box wraps at 280 and allows 84 of
      // height.
      const float padX = 10 * scale, padY = 8 * scale, width = d.rect.width - 2 * padX;
      float size = 20 * scale;
      while (size > 9 * scale && font.measure(font.wrap(d.content, size, width), size).y > d.rect.height - 2 * padY)
        size -= scale;
      // At the smallest size the text may still be too tall, and the clip cuts it at the panel's
      // edge.
      canvas_.pushClip(d.rect);
      canvas_.textAt({d.rect.x + padX, d.rect.y + padY}, font.wrap(d.content, size, width), size, rgba(240, 240, 230, 255));
      canvas_.popClip();
      break;
    }
  }
}

}  // namespace hunt::paint
