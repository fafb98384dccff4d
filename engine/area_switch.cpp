#include "engine/area_switch.h"

namespace hunt {

bool FieldCodec<SwitchArea>::decode(const DataValue& v, SwitchArea& out, const RefResolver& r, std::string& error) {
  const DataValue* min = v.member("min");
  const DataValue* max = v.member("max");
  const DataValue* enable = v.member("enable");
  if (!min || !max || !enable || !enable->asString()) {
    error = std::string("expected ") + kind();
    return false;
  }
  SwitchArea area;
  if (!FieldCodec<Vec3>::decode(*min, area.min, r, error) || !FieldCodec<Vec3>::decode(*max, area.max, r, error))
    return false;
  area.enable = *enable->asString();
  if (r.registry() && !r.registry()->find(area.enable)) {
    error = "enable: no component type named " + area.enable;
    return false;
  }
  out = std::move(area);
  return true;
}

void AreaSwitch::reflect(TypeBuilder<AreaSwitch>& t) { t.field("areas", &AreaSwitch::areas); }

// Disable every listed type first, then enable the ones of the area the object stands in, so a type
// listed for several areas stays on wherever one of them matches.
void AreaSwitch::onCreate() {
  Vec3 at = transform().position();
  bool matched = false;
  for (const SwitchArea& area : areas)
    if (const TypeInfo* type = world().registry().find(area.enable))
      for (const auto& c : object().components())
        if (c->alive() && c->type() == type) c->setEnabled(false);
  for (const SwitchArea& area : areas) {
    if (!area.contains(at)) continue;
    matched = true;
    if (const TypeInfo* type = world().registry().find(area.enable))
      for (const auto& c : object().components())
        if (c->alive() && c->type() == type) c->setEnabled(true);
  }
  if (!matched) reportMissing("an area containing " + formatVec3(at));
}

}  // namespace hunt
