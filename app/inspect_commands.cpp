// Script queries that look at one object: a component's enabled flag, the world rotation, and the
// clip an animation player is playing.

#include <cmath>

#include "app/runner.h"

namespace hunt::runner {

namespace {

std::optional<std::string> checkType(const Runner& r, const std::string& name) {
  if (!r.world().registry().find(name)) return "no component type named " + name;
  return std::nullopt;
}

// Euler degrees to a thousandth, in [0, 360): a turn read back from a quaternion carries float noise
// (90.00001, 4.7e-06, 359.99998) that would make every printed line a guess.
std::string degrees(Vec3 euler) {
  auto tidy = [](float deg) {
    double d = std::round(static_cast<double>(deg) * 1000) / 1000;
    if (d >= 360) d -= 360;
    if (d < 0) d += 360;
    return static_cast<float>(d == 0 ? 0.0 : d);
  };
  return formatVec3({tidy(euler.x), tidy(euler.y), tidy(euler.z)});
}

}  // namespace

void addInspectCommands(Runner& runner) {
  runner.addCommand({{"print", "enabled"}, "print enabled PATH TYPE", 2, 2,
                     [](const Command& c, const Runner& r) {
                       if (auto why = r.checkPath(c.arg(0))) return why;
                       return checkType(r, c.arg(1));
                     },
                     [](const Command& c, Runner& r) {
                       SceneObject* o = r.resolve(c, c.arg(0));
                       if (!o) return;
                       Component* comp = o->getComponent(*r.world().registry().find(c.arg(1)));
                       if (!comp) return r.fail(c, "object " + o->path() + " has no " + c.arg(1));
                       r.print(c, formatBool(comp->enabled()));
                     }});

  runner.addCommand({{"print", "rotation"}, "print rotation PATH", 1, 1,
                     [](const Command& c, const Runner& r) { return r.checkPath(c.arg(0)); },
                     [](const Command& c, Runner& r) {
                       if (SceneObject* o = r.resolve(c, c.arg(0))) r.print(c, degrees(o->transform().eulerAngles()));
                     }});

  // A player setting as its file holds it: `print setting masterVolume` = 80.
  runner.addCommand({{"print", "setting"}, "print setting KEY", 1, 1, nullptr, [](const Command& c, Runner& r) {
    MemoryPrefStore file;
    writeSettings(file, playerSettings(r.world()).current());
    r.print(c, file.getString(c.arg(0)));
  }});

  // The clip last asked for while it still plays (fading out counts); "(none)" once it stopped.
  runner.addCommand({{"print", "clip"}, "print clip PATH", 1, 1,
                     [](const Command& c, const Runner& r) { return r.checkPath(c.arg(0)); },
                     [](const Command& c, Runner& r) {
                       SceneObject* o = r.resolve(c, c.arg(0));
                       if (!o) return;
                       const Animation* animation = o->getComponent<Animation>();
                       if (!animation) return r.fail(c, "object " + o->path() + " has no Animation");
                       const std::string& clip = animation->currentClip();
                       r.print(c, !clip.empty() && animation->isPlaying(clip) ? clip : "(none)");
                     }});
}

}  // namespace hunt::runner
