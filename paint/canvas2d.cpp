/*
 * Queues shapes, pictures and glyphs as coloured triangles in one vertex list and sends them to
 * OpenGL in batches. A drawing call names its texture through use(), which flushes what is pending
 * if the texture changes, and then appends vertices. flush() draws under whatever GL state is
 * current at that moment, so code that alters the scissor or the blending has to flush around the
 * change. begin() must come first, as it sets the size, blending and starting texture, and end()
 * sends the last batch. Shapes carry the white texture as their batch key, which flush() answers
 * with a program that samples nothing.
 */
#include "paint/canvas2d.h"

#include <algorithm>
#include <cmath>

#include "paint/gl.h"

// Sections: set-up · batches · shapes · pictures and text

namespace hunt::paint {

namespace {

// Turns pixels with y downwards into clip space with y upwards: on an 800 by 600 screen the point
// (200, 150) becomes (-0.5, 0.5). The locations 0, 1 and 2 must match the attribute pointers set
// in the constructor.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

// The shapes' own: their colour, with no texture to read per pixel.
const char* kPlainFragment = R"(
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

constexpr float kPi = 3.14159265f;

// Clamping first makes out-of-range colours saturate instead of wrapping, and the added half
// rounds to nearest: 0.5 becomes 128.
unsigned char byte(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

}  // namespace

// ================================================================================================
// Set-up
// ================================================================================================

Canvas2D::Canvas2D() {
  program_ = linkProgram(kVertex, kFragment);
  plainProgram_ = linkProgram(kVertex, kPlainFragment);
  screenLocation_ = glGetUniformLocation(program_, "uScreen");
  plainScreenLocation_ = glGetUniformLocation(plainProgram_, "uScreen");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The vertex array records these pointers together with the buffer bound now, so flush() only
  // has to bind the array to get the whole layout back.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes 0..255 to 0..1, so the shader sees the float colour while a vertex
  // spends only four bytes on it.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = uploadTexture(1, 1, white);
}

// Deletes GL objects, so the context they were made in must still be current here.
Canvas2D::~Canvas2D() {
  glDeleteProgram(program_);
  glDeleteProgram(plainProgram_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &white_);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

// The atlas goes to the GPU as white with the coverage as alpha, so text and shapes share one shader
// (WebGL2 has no texture swizzle to read a one-byte atlas that way).
void Canvas2D::setFont(const Font* font) {
  // Only the pointer is kept, so the font must outlive its use here. Call this outside begin() and
  // end(), because queued glyphs need the old texture until they are flushed.
  font_ = font;
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  // Stays 0 for a null or unloaded font, which is what makes textAt() return early.
  fontTexture_ = 0;
  if (!font || !font->loaded()) return;
  std::vector<unsigned char> rgba(font->atlas().size() * 4, 255);
  for (size_t i = 0; i < font->atlas().size(); ++i) rgba[i * 4 + 3] = font->atlas()[i];
  fontTexture_ = uploadTexture(Font::kAtlasWidth, Font::kAtlasHeight, rgba.data());
}

// ================================================================================================
// Batches
// ================================================================================================

void Canvas2D::begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  clips_.clear();
  // Starting on the white texture lets a frame that opens with shapes go on without a switch.
  texture_ = white_;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that an opaque target stays opaque: half-transparent over
  // opaque gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Canvas2D::end() {
  // Must precede the scissor change, or triangles still queued under a clip would be drawn
  // unclipped.
  flush();
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Call this before adding vertices: the flush draws the old ones with the old texture, and only
// then is the new one recorded. Consecutive draws with the same texture share a batch.
void Canvas2D::use(unsigned texture) {
  if (texture == texture_) return;
  flush();
  texture_ = texture;
}

void Canvas2D::flush() {
  if (vertices_.empty()) return;
  // Shapes are drawn "with" the white texture: the plain program gives the same colours.
  const bool plain = texture_ == white_;
  glUseProgram(plain ? plainProgram_ : program_);
  glUniform2f(plain ? plainScreenLocation_ : screenLocation_, static_cast<float>(width_), static_cast<float>(height_));
  if (!plain) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  // Clearing keeps the vector's capacity, so later batches of similar size need no new allocation.
  vertices_.clear();
}

void Canvas2D::pushClip(Rect r) {
  // What was queued before the clip has to be drawn under the previous scissor state.
  flush();
  clips_.push_back(r);
  glEnable(GL_SCISSOR_TEST);
  // glScissor measures from the bottom left, so y is flipped: in a height of 600, a clip at y 100
  // and 50 high starts at 450.
  glScissor(static_cast<int>(r.x), static_cast<int>(static_cast<float>(height_) - r.y - r.height),
            static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height)));
}

void Canvas2D::popClip() {
  flush();
  // Popping an empty stack is tolerated. Otherwise the enclosing clip is put back, and the scissor
  // test is still on from its push.
  if (!clips_.empty()) clips_.pop_back();
  if (clips_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const Rect& r = clips_.back();
  glScissor(static_cast<int>(r.x), static_cast<int>(static_cast<float>(height_) - r.y - r.height),
            static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height)));
}

void Canvas2D::vertex(Vec2 p, Vec2 uv, Color c) {
  vertices_.push_back({p.x, p.y, uv.x, uv.y, byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
}

void Canvas2D::quad(Rect r, Vec2 uv0, Vec2 uv1, Color top, Color bottom) {
  quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, uv0, uv1, top, bottom);
}

// Two triangles, a-b-c and a-c-d, share the diagonal. The upper corners take `top` and the lower
// ones `bottom`, so the GPU interpolates the gradient. The caller must already have chosen the
// texture with use().
void Canvas2D::quad(Vec2 topLeft, Vec2 bottomRight, Vec2 uv0, Vec2 uv1, Color top, Color bottom) {
  Vec2 a = topLeft, b{bottomRight.x, topLeft.y}, c = bottomRight, d{topLeft.x, bottomRight.y};
  vertex(a, uv0, top);
  vertex(b, {uv1.x, uv0.y}, top);
  vertex(c, uv1, bottom);
  vertex(a, uv0, top);
  vertex(c, uv1, bottom);
  vertex(d, {uv0.x, uv1.y}, bottom);
}

// ================================================================================================
// Shapes
// ================================================================================================

void Canvas2D::rect(Rect r, Color c) { verticalGradient(r, c, c); }

void Canvas2D::verticalGradient(Rect r, Color top, Color bottom) {
  use(white_);
  quad(r, {0, 0}, {1, 1}, top, bottom);
}

std::vector<Vec2> Canvas2D::roundedPath(Rect r, float radius) {
  // A radius beyond half the shorter side would make the corners overlap: 50 on a 200 by 60 box
  // becomes 30. std::clamp needs ordered bounds, so the sizes must not be negative; roundedRect()
  // turns those away first.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
  // Larger corners get more segments: radius 12 gives 6 steps, hence 7 points a corner and 28 in
  // all, while radius 30 is capped at 12 steps.
  const int steps = radius < 1 ? 1 : std::clamp(static_cast<int>(radius / 2), 3, 12);
  const Vec2 corners[4] = {{r.x + r.width - radius, r.y + radius}, {r.x + r.width - radius, r.y + r.height - radius},
                           {r.x + radius, r.y + r.height - radius}, {r.x + radius, r.y + radius}};
  std::vector<Vec2> path;
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= steps; ++i) {
      // Corner 0, the top right, sweeps from -90 to 0 degrees, and each next corner continues a
      // quarter turn on, clockwise on screen because y points down. The first point is not
      // repeated at the end; users of the path wrap around.
      float a = (static_cast<float>(k) - 1 + static_cast<float>(i) / static_cast<float>(steps)) * kPi / 2;
      path.push_back({corners[k].x + std::cos(a) * radius, corners[k].y + std::sin(a) * radius});
    }
  return path;
}

void Canvas2D::roundedRect(Rect r, float radius, Color c, float outline) {
  if (r.width <= 0 || r.height <= 0) return;
  std::vector<Vec2> path = roundedPath(r, radius);
  if (outline > 0) {
    // Each edge is a line centred on the path, so half the outline lies outside `r`. With radius 0
    // the doubled corner points give zero-length edges, which line() drops.
    for (size_t i = 0; i < path.size(); ++i) line(path[i], path[(i + 1) % path.size()], outline, c);
    return;
  }
  fan({r.x + r.width / 2, r.y + r.height / 2}, path, c);
}

void Canvas2D::circle(Vec2 centre, float radius, Color c, float outline) {
  if (outline <= 0) {
    fan(centre, circlePath(centre, radius, radius), c);
    return;
  }
  use(white_);
  // Both rings pass the same `size`, so they have equally many points and can be joined by index.
  // Radius 20 with outline 4 gives rings at 18 and 22 of 20 points each.
  const std::vector<Vec2> inner = circlePath(centre, radius - outline / 2, radius);
  const std::vector<Vec2> outer = circlePath(centre, radius + outline / 2, radius);
  for (size_t i = 0; i < inner.size(); ++i) {
    const size_t j = (i + 1) % inner.size();
    for (Vec2 p : {inner[i], outer[i], outer[j], inner[i], outer[j], inner[j]}) vertex(p, {0.5f, 0.5f}, c);
  }
}

// Points around a circle of `radius`, as many as a circle of `size` wants to look round.
std::vector<Vec2> Canvas2D::circlePath(Vec2 centre, float radius, float size) {
  const int steps = std::clamp(static_cast<int>(size), 12, 64);
  std::vector<Vec2> path;
  for (int i = 0; i < steps; ++i) {
    float a = static_cast<float>(i) * 2 * kPi / static_cast<float>(steps);
    path.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
  }
  return path;
}

// Fills correctly only when `centre` sees every edge, as it does in the convex shapes passed here.
void Canvas2D::fan(Vec2 centre, const std::vector<Vec2>& path, Color c) {
  use(white_);
  for (size_t i = 0; i < path.size(); ++i) {
    vertex(centre, {0.5f, 0.5f}, c);
    vertex(path[i], {0.5f, 0.5f}, c);
    vertex(path[(i + 1) % path.size()], {0.5f, 0.5f}, c);
  }
}

void Canvas2D::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
  use(white_);
  for (Vec2 p : {a, b, c}) vertex(p, {0.5f, 0.5f}, color);
}

void Canvas2D::line(Vec2 a, Vec2 b, float thickness, Color c) {
  Vec2 d = b - a;
  float len = std::hypot(d.x, d.y);
  // A zero length would divide by zero below.
  if (len <= 0) return;
  // The normal is half the thickness long: from (0, 0) to (10, 0) at thickness 4 it is (0, 2), so
  // the band spans y -2 to 2.
  Vec2 n{-d.y / len * thickness / 2, d.x / len * thickness / 2};
  use(white_);
  for (Vec2 p : {a + n, b + n, b - n, a + n, b - n, a - n}) vertex(p, {0.5f, 0.5f}, c);
}

// ================================================================================================
// Pictures and text
// ================================================================================================

void Canvas2D::image(unsigned texture, Rect r, Color tint, const PictureBlocks* blocks) {
  use(texture);
  if (!blocks || !blocks->worthSplitting()) {
    quad(r, {0, 0}, {1, 1}, tint, tint);
    return;
  }
  const auto w = static_cast<float>(blocks->width()), h = static_cast<float>(blocks->height());
  // Maps a picture pixel to its screen point and texture coordinate by the same fraction, so runs
  // that share an edge get identical corners and leave no seam.
  auto at = [&](int x, int y) {
    const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
    return std::pair{Vec2{r.x + r.width * u, r.y + r.height * v}, Vec2{u, v}};
  };
  bool solid = false;
  // Textured runs go first and solid ones in a second pass, so the texture changes once instead of
  // at each change of kind.
  for (const PictureBlocks::Run& run : blocks->runs()) {
    solid = solid || run.kind == PictureBlocks::Kind::Solid;
    if (run.kind != PictureBlocks::Kind::Detailed) continue;
    const auto [p0, uv0] = at(run.x0, run.y0);
    const auto [p1, uv1] = at(run.x1, run.y1);
    quad(p0, p1, uv0, uv1, tint, tint);
  }
  if (!solid) return;
  use(white_);
  for (const PictureBlocks::Run& run : blocks->runs()) {
    if (run.kind != PictureBlocks::Kind::Solid) continue;
    // Red sits in the lowest byte: 0xff0000ff is opaque red.
    auto channel = [&](int shift) { return static_cast<float>((run.rgba >> shift) & 0xff) / 255; };
    const Color c{channel(0) * tint.r, channel(8) * tint.g, channel(16) * tint.b, channel(24) * tint.a};
    quad(at(run.x0, run.y0).first, at(run.x1, run.y1).first, {0.5f, 0.5f}, {0.5f, 0.5f}, c, c);
  }
  // Opaque, they replace what lies beneath: blending would only read it.
  if (tint.a < 1) return;
  // The use(white_) above has already sent the textured runs blended. The flush must sit between
  // the two switches, since blending applies when triangles are drawn, not when they are queued.
  glDisable(GL_BLEND);
  flush();
  glEnable(GL_BLEND);
}

void Canvas2D::textAt(Vec2 topLeft, std::string_view s, float size, Color c) {
  if (!font_ || !fontTexture_ || s.empty()) return;
  use(fontTexture_);
  font_->layout(s, topLeft, size, [&](const Font::Quad& q) { quad(q.screen, q.uv0, q.uv1, c, c); });
}

void Canvas2D::text(Rect box, std::string_view s, float size, Color c, TextAlign align) {
  if (!font_ || s.empty()) return;
  Vec2 extent = font_->measure(s, size);
  // The block is placed by its widest line, and all lines start at that x. Text wider than the box
  // overflows: 140 pixels centred in 100 start 20 left of it.
  float x = align == TextAlign::Left     ? box.x
            : align == TextAlign::Center ? box.x + (box.width - extent.x) / 2
                                         : box.x + box.width - extent.x;
  textAt({x, box.y + (box.height - extent.y) / 2}, s, size, c);
}

}  // namespace hunt::paint
