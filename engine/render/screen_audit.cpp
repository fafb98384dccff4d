// The screen audit: what a player would trip over on a frame, read from the frame view alone.

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/render/frame_view.h"
#include "engine/widgets.h"

namespace hunt {

namespace {

// GUI entries are named by their label and object draws by their path; a draw with no live source
// object counts as the front end's.
std::string nameOf(const Draw2D& d) {
  if (d.kind == Draw2D::Kind::Gui) return "GUI " + std::string(d.takesClicks ? "button " : "entry ") + "\"" + d.gui.label + "\"";
  if (const SceneObject* o = d.source.get()) return o->path();
  return "(front end)";
}

std::string textName(const Draw2D& d) { return nameOf(d) + " \"" + d.text + "\""; }

// The area the words of a text take, as the painter places them in their box.
Rect inkOf(const Draw2D& d) {
  // Only wrapped text is held to its box's width; other text may run past it.
  const float w = std::min(textWidth(d.text, d.size), d.wrap ? d.rect.width : 1e9f);
  const float lines = static_cast<float>(std::count(d.text.begin(), d.text.end(), '\n') + 1);
  // The number of wrapped lines is not worked out, so wrapped text is taken to fill the box's
  // height. Otherwise each written line counts 1.15 times the size: two lines at size 20 take 46.
  const float h = d.wrap ? d.rect.height : d.size * 1.15f * lines;
  float x = d.align == TextAlign::Left     ? d.rect.x
            : d.align == TextAlign::Center ? d.rect.x + (d.rect.width - w) / 2
                                           : d.rect.x + d.rect.width - w;
  // Centred text wider than its box spills equally on both sides: 140 wide in a box of 100 at x =
  // 50 starts at 30.
  return {x, d.rect.y + (d.rect.height - h) / 2, w, h};
}

// Overlap beyond a pixel's rounding.
bool overlap(Rect a, Rect b) {
  float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  // Both spans must pass the limit, and a span is negative when the rectangles are apart.
  // Neighbours sharing one pixel are accepted.
  return w > 1.5f && h > 1.5f;
}

Rect onScreen(Rect r, float width, float height) {
  float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
  float x1 = std::min(r.x + r.width, width), y1 = std::min(r.y + r.height, height);
  // A rectangle wholly off the screen ends with no width or no height, which overlap then never
  // reports.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool inside(Rect r, float width, float height) {
  // An empty rectangle is not inside, and half a pixel of overhang is forgiven on each side.
  return r.width > 0 && r.height > 0 && r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= width + 0.5f &&
         r.y + r.height <= height + 0.5f;
}

// Looks at the object and all its ancestors, since a parent shrunk to nothing or faded out hides
// what is below it. Depth scale is ignored, and a disabled widget's alpha does not count.
bool hiddenByLook(const SceneObject& o) {
  for (const SceneObject* at = &o; at; at = at->parent()) {
    Vec3 s = at->transform().localScale();
    if (std::abs(s.x) < 1e-3f || std::abs(s.y) < 1e-3f) return true;
    for (const Widget* w : at->getComponents<Widget>())
      if (w->enabled() && w->alpha < 0.01f) return true;
  }
  return false;
}

// Leaves out draws that belong to a button but take no clicks, which would otherwise clash with
// the button's own face.
bool isFace(const Draw2D& d) { return d.takesClicks && (d.button || d.kind == Draw2D::Kind::Gui); }

}  // namespace

// Returns one message per problem found, and an empty list for a frame that passes. The checks are
// independent, so one bad button can appear under several of them.
std::vector<std::string> auditFrame(World& world, bool wayOnNeeded) {
  FrameView& view = frameViewOf(world).settled(world);
  const std::vector<Draw2D>& draws = view.draws();
  const float width = static_cast<float>(view.width()), height = static_cast<float>(view.height());
  std::vector<std::string> problems;

  // Nothing hidden is drawn.
  for (const Draw2D& d : draws)
    if (const SceneObject* o = d.source.get(); o && (!o->activeInHierarchy() || hiddenByLook(*o)))
      problems.push_back(nameOf(d) + " is hidden but drawn");

  // Every button a player can use is drawn on the screen, reachable, its words inside it.
  for (Button* b : world.findComponents<Button>()) {
    // A button that cannot be used or seen owes the player nothing, so it is skipped before the
    // search for its face.
    if (!b->enabled() || !b->interactable || hiddenByLook(b->object())) continue;
    const std::string name = "button " + b->object().path();
    auto face = std::find_if(draws.begin(), draws.end(), [b](const Draw2D& d) { return d.button.get() == b; });
    if (face == draws.end()) {
      problems.push_back(name + " is not drawn (no rectangle)");
      // Without a face there is no rectangle for the tests below to measure.
      continue;
    }
    // Position is tested first, so a button partly off the screen is reported for that and not
    // also as covered.
    if (!inside(face->rect, width, height)) problems.push_back(name + " is not inside the screen");
    else if (!view.clickPoint(*b)) problems.push_back(name + " is covered");
  }
  for (size_t i = 0; i < draws.size(); ++i) {
    const Draw2D& d = draws[i];
    if (d.kind == Draw2D::Kind::Gui && d.takesClicks && !inside(d.rect, width, height))
      problems.push_back(nameOf(d) + " is not inside the screen");
    // A button's words follow its face; a GUI button carries its own.
    const Draw2D* words = nullptr;
    // Depends on the order of drawing: the words come two entries after the face and share its
    // source. The bound on i comes first, because the last two draws have no such entry.
    if (d.button && i + 2 < draws.size() && draws[i + 2].kind == Draw2D::Kind::Text && draws[i + 2].source == d.source)
      words = &draws[i + 2];
    // Only the width is tested, with one pixel of slack: a box of 100 accepts words up to 101.
    if (words && textWidth(words->text, words->size) > d.rect.width + 1)
      problems.push_back("button " + textName(*words) + " does not fit its box");
    if (d.kind == Draw2D::Kind::Gui && d.takesClicks && !d.gui.content.empty() &&
        textWidth(d.gui.content, d.size) > d.rect.width + 1)
      problems.push_back(nameOf(d) + " does not fit its box");
  }

  // No two buttons overlap, no two texts overlap.
  for (size_t i = 0; i < draws.size(); ++i)
    for (size_t j = i + 1; j < draws.size(); ++j) {
      // Starting j after i compares each pair once and never a draw with itself.
      const Draw2D &a = draws[i], &b = draws[j];
      // Faces are compared by their whole rectangles, even beyond the screen's edge, whereas texts
      // are first cut to the screen.
      if (isFace(a) && isFace(b) && overlap(a.rect, b.rect))
        problems.push_back(nameOf(a) + " and " + nameOf(b) + " overlap");
      // Words parked off screen (a showroom's other descriptions) trouble no one.
      if (a.kind == Draw2D::Kind::Text && b.kind == Draw2D::Kind::Text &&
          overlap(onScreen(inkOf(a), width, height), onScreen(inkOf(b), width, height)))
        problems.push_back("text " + textName(a) + " and " + textName(b) + " overlap");
    }

  // A way back or forward.
  if (wayOnNeeded) {
    bool way = std::any_of(draws.begin(), draws.end(), [&](const Draw2D& d) {
      // A GUI entry passes by taking clicks inside the screen; a Button must also have a point
      // where a click reaches it, so a covered one is no way on.
      if (d.kind == Draw2D::Kind::Gui) return d.takesClicks && inside(d.rect, width, height);
      Button* b = d.button.get();
      return b && view.clickPoint(*b).has_value();
    });
    if (!way) problems.push_back("no button leads anywhere");
  }
  return problems;
}

}  // namespace hunt
