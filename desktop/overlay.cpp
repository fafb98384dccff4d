/*
 * Gathers the window's own 2D commands and hands them to the painter along with the world.
 * Construction loads the font and gives the painter a callback that looks pictures up by name in
 * the texture cache. Each draw puts the stats commands, when asked for, after the front end's
 * marks.
 */
#include "desktop/overlay.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace hunt::desktop {

Overlay::Overlay(std::filesystem::path textureFolder)
    : textures_(std::move(textureFolder)),
      painter_(loadFont(font_), [this](const std::string& name) {
          // The callback holds `this`, so the overlay must stay at one address.
          const desktop::Texture& t = textures_.get(name);
          return paint::FramePainter::Picture{t.id, &t.blocks};
        }) {}

const paint::Font* Overlay::loadFont(paint::Font& font) {
  std::ifstream in(paint::kFontFile, std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  if (!in.is_open()) error = "is missing";
  if (error.empty() && !font.load(std::move(bytes), error)) error = "cannot be read: " + error;
  if (!error.empty()) writeDiagnosticToStderr(std::string("the font ") + paint::kFontFile + " " + error + "; text is not drawn");
  // Returned even when loading failed, so a bad font costs a diagnostic and not the start.
  return &font;
}

void Overlay::draw(World& world, const FrameStats* stats, bool sceneDrawn, const std::vector<Draw2D>& frontEnd) {
  std::vector<Draw2D> over = frontEnd;
  if (stats) {
    std::vector<Draw2D> times = statsCommands(*stats);
    over.insert(over.end(), times.begin(), times.end());
  }
  painter_.paint(world, sceneDrawn, over);
}

// The F3 overlay: the front end's own two commands, painted over the frame view's.
std::vector<Draw2D> Overlay::statsCommands(const FrameStats& stats) {
  // The rate and times come from `recent(120)`, the frame count from the full stats. A mean of 20
  // ms shows 50 fps; a zero mean shows 0 instead of dividing.
  FrameStats last = stats.recent(120);
  char line[160];
  std::snprintf(line, sizeof line, "%.0f fps  mean %.2f ms  p99 %.2f ms  (%zu frames)",
                last.meanMs() > 0 ? 1000.0 / last.meanMs() : 0.0, last.meanMs(), last.p99Ms(), stats.frames());
  std::vector<Draw2D> out(2);
  out[0].kind = Draw2D::Kind::RoundedRect;
  out[0].rect = {8, 8, 552, 36};
  out[0].radius = 6;
  out[0].color = {0, 0, 0, 170 / 255.0f};
  out[1].kind = Draw2D::Kind::Text;
  out[1].rect = {16, 8, 536, 36};
  out[1].text = line;
  out[1].size = 22;
  out[1].color = {180 / 255.0f, 1, 180 / 255.0f, 1};
  return out;
}

}  // namespace hunt::desktop
