#pragma once
// Text for both painters: a TrueType font (Debian's DejaVu Sans Bold) rasterised by our own code on
// stb_truetype into one atlas at a fixed pixel size, then drawn at any size from it. Latin-1 is
// baked; any other character draws as '?'.
//
//   Font font;
//   if (!font.load(bytes, error)) ...;
//   float w = font.measure("Left: 3", 32).x;
//   font.layout("Left: 3", {x, y}, 32, [](const Font::Quad& q) { ...draw q... });

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace hunt::paint {

// The font both front ends use; a missing file leaves text undrawn and is said once.
inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Font {
 public:
  static constexpr int kAtlasWidth = 2048, kAtlasHeight = 1024;
  static constexpr float kBakedPixels = 64;

  // A glyph's place on screen and in the atlas (0..1).
  struct Quad {
    Rect screen;
    Vec2 uv0, uv1;
  };

  // Reads the font and bakes its atlas; false with `error` set when it is no font.
  bool load(std::vector<unsigned char> bytes, std::string& error);
  bool loaded() const { return !atlas_.empty(); }
  // One byte of coverage per atlas pixel, rows from the top.
  const std::vector<unsigned char>& atlas() const { return atlas_; }

  // The width of the text's longest line and its height (lines × line height) at `size` pixels.
  Vec2 measure(std::string_view text, float size) const;
  float lineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size / kBakedPixels; }
  // Calls `quad` for every glyph of the text set with its top-left line at `topLeft`, spaces and tabs
  // as written (a tab to the next four spaces' stop); '\n' breaks lines.
  void layout(std::string_view text, Vec2 topLeft, float size, const std::function<void(const Quad&)>& quad) const;
  // The text broken into lines of at most `width` pixels at `size`, at spaces where it can be. Every
  // space is kept: a line's indent stays, and the parts broken off it take the same indent.
  std::string wrap(std::string_view text, float size, float width) const;

 private:
  struct Glyph {
    float x0, y0, x1, y1;     // in the atlas, pixels
    float xoff, yoff, xoff2, yoff2;
    float advance;
  };
  struct Extent {
    float widest;  // the longest line, pixels
    int lines;
  };
  using GlyphAt = std::function<void(const Glyph&, float x, int line)>;
  const Glyph& glyph(unsigned codepoint) const;
  Extent walk(std::string_view text, float size, const GlyphAt& at) const;
  void wrapLine(std::string_view line, float size, float width, std::string& out) const;
  static std::vector<unsigned> codepoints(std::string_view text);

  std::vector<unsigned char> file_;
  std::vector<unsigned char> atlas_;
  std::vector<Glyph> glyphs_;  // Latin-1, by code point
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace hunt::paint
