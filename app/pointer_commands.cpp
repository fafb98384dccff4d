// Script commands for the pointer of the immediate-mode GUI: move it, hold and let go its button,
// click at a point, or click the button that shows some words.

#include <cmath>

#include "app/option_values.h"
#include "app/runner.h"

namespace hunt::runner {

namespace {

// Read as a float directly, so the text a recording wrote reads back as the very same value.
std::optional<float> coordinate(const std::string& text) {
  float v = 0;
  if (!parseWord(text, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::string> checkPoint(const Command& c, size_t first) {
  for (size_t i = first; i < first + 2; ++i)
    if (!coordinate(c.arg(i))) return "\"" + c.arg(i) + "\" is not a number of pixels";
  return std::nullopt;
}

Vec2 pointArg(const Command& c, size_t first) { return {*coordinate(c.arg(first)), *coordinate(c.arg(first + 1))}; }

void clickAt(Runner& r, Vec2 point) {
  InputDriver& driver = r.world().input().driver();
  driver.setPointer(point);
  driver.tapPointer();
}

}  // namespace

void addPointerCommands(Runner& runner) {
  runner.addCommand({{"pointer", "press"}, "pointer press", 0, 0, nullptr,
                     [](const Command&, Runner& r) { r.world().input().driver().setPointerDown(true); }});
  runner.addCommand({{"pointer", "tap"}, "pointer tap", 0, 0, nullptr,
                     [](const Command&, Runner& r) { r.world().input().driver().tapPointer(); }});
  runner.addCommand({{"pointer", "release"}, "pointer release", 0, 0, nullptr,
                     [](const Command&, Runner& r) { r.world().input().driver().setPointerDown(false); }});
  runner.addCommand({{"pointer"}, "pointer X Y | pointer press | pointer release | pointer tap", 2, 2,
                     [](const Command& c, const Runner&) { return checkPoint(c, 0); },
                     [](const Command& c, Runner& r) { r.world().input().driver().setPointer(pointArg(c, 0)); }});
  runner.addCommand({{"click-at"}, "click-at X Y", 2, 2, [](const Command& c, const Runner&) { return checkPoint(c, 0); },
                     [](const Command& c, Runner& r) { clickAt(r, pointArg(c, 0)); }});
  runner.addCommand({{"click-label"}, "click-label TEXT", 1, 1, nullptr, [](const Command& c, Runner& r) {
                       for (const gui::DrawCommand& d : gui::of(r.world()).drawList()) {
                         if (d.kind != gui::DrawCommand::Kind::Button || d.label != c.arg(0)) continue;
                         return clickAt(r, {d.rect.x + d.rect.width / 2, d.rect.y + d.rect.height / 2});
                       }
                       r.fail(c, "no GUI button \"" + c.arg(0) + "\" was drawn in the last frame");
                     }});
}

}  // namespace hunt::runner
