#pragma once
// Chooses among components by where an object is created: each area names a component type, and when
// the object is created the components of the area it stands in are enabled and those of the other
// areas disabled. One template can then carry a variant per region of a scene and use the right one
// wherever it is spawned.
//
//   {"type": "AreaSwitch", "fields": {"areas": [
//     {"min": [-500, -50, -500], "max": [500, 50, 500], "enable": "JungleSTAG"},
//     {"min": [1500, -50, -500], "max": [2500, 50, 500], "enable": "DesertStag"}]}}

#include <string>
#include <vector>

#include "engine/core.h"

namespace hunt {

struct SwitchArea {
  Vec3 min, max;
  std::string enable;  // a component type name
  bool contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

template <>
struct FieldCodec<SwitchArea> {
  static const char* kind() { return "{\"min\": [x, y, z], \"max\": [x, y, z], \"enable\": type name}"; }
  static bool decode(const DataValue& v, SwitchArea& out, const RefResolver& r, std::string& error);
  static std::string encode(const SwitchArea& a) { return a.enable + " in " + formatVec3(a.min) + "-" + formatVec3(a.max); }
};

class AreaSwitch : public Component {
 public:
  std::vector<SwitchArea> areas;

  void onCreate() override;
  static void reflect(TypeBuilder<AreaSwitch>& t);
};

}  // namespace hunt
