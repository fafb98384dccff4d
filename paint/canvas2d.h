#pragma once
// The 2D layer's painter, the same in the desktop window and in the page: filled and outlined
// (rounded) rectangles, gradients, circles, triangles, lines, pictures and text, in screen pixels
// with the origin at the top left, batched into as few draws as the pictures allow.
//
//   Canvas2D canvas;                 // needs a current GL context
//   canvas.begin(width, height);
//   canvas.roundedRect({10, 10, 200, 60}, 12, {0.2f, 0.3f, 0.2f, 0.9f});
//   canvas.text({10, 10, 200, 60}, "Play", 32, {1, 1, 1, 1}, TextAlign::Center);
//   canvas.end();

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "paint/font.h"
#include "paint/picture_blocks.h"

namespace hunt::paint {

class Canvas2D {
 public:
  Canvas2D();
  ~Canvas2D();
  Canvas2D(const Canvas2D&) = delete;
  Canvas2D& operator=(const Canvas2D&) = delete;

  // The font text is drawn in; without one text is measured as empty and not drawn.
  void setFont(const Font* font);
  const Font* font() const { return font_; }

  void begin(int width, int height);
  void end();

  void rect(Rect r, Color c);
  void verticalGradient(Rect r, Color top, Color bottom);
  // Filled, or with `outline` > 0 only their outline of that width.
  void roundedRect(Rect r, float radius, Color c, float outline = 0);
  void circle(Vec2 centre, float radius, Color c, float outline = 0);
  void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
  void line(Vec2 a, Vec2 b, float thickness, Color c);
  // A picture (a GL texture), tinted. With its `blocks`, its clear blocks are left out and its solid
  // ones drawn flat (opaque ones without blending); the pixels are the same.
  void image(unsigned texture, Rect r, Color tint = {1, 1, 1, 1}, const PictureBlocks* blocks = nullptr);
  // Text set in its box: aligned across as asked, centred from top to bottom.
  void text(Rect box, std::string_view text, float size, Color c, TextAlign align);
  // Text from its top-left corner, lines as they are.
  void textAt(Vec2 topLeft, std::string_view text, float size, Color c);
  // Only what lies inside `r` is drawn until popClip (nested clips do not intersect: the last wins).
  void pushClip(Rect r);
  void popClip();

 private:
  struct Vertex {
    float x, y, u, v;
    unsigned char r, g, b, a;
  };
  void use(unsigned texture);
  void flush();
  void vertex(Vec2 p, Vec2 uv, Color c);
  void quad(Rect r, Vec2 uv0, Vec2 uv1, Color top, Color bottom);
  // From its top-left and bottom-right corners, so quads that share an edge share its coordinates.
  void quad(Vec2 topLeft, Vec2 bottomRight, Vec2 uv0, Vec2 uv1, Color top, Color bottom);
  // The outline of a rounded rectangle as a fan or strip of points around it.
  static std::vector<Vec2> roundedPath(Rect r, float radius);
  static std::vector<Vec2> circlePath(Vec2 centre, float radius, float size);
  // Triangles from `centre` to each edge of the closed path.
  void fan(Vec2 centre, const std::vector<Vec2>& path, Color c);

  const Font* font_ = nullptr;
  unsigned program_ = 0, plainProgram_ = 0, vao_ = 0, vbo_ = 0, white_ = 0, fontTexture_ = 0;
  int screenLocation_ = -1, plainScreenLocation_ = -1;
  int width_ = 0, height_ = 0;
  unsigned texture_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Rect> clips_;
};

}  // namespace hunt::paint
