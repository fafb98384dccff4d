#pragma once
// A digest of what a run's state is: two runs that agree on it agree on everything a player or a
// test could see. It covers every object (name, tag, layer, active flag, local pose), every
// component (type, enabled flag, every reflected field), the run's statics, the preference store,
// the scene, the time scale and the clock. A replay checks it as it goes, so the first frame at
// which a replay and its recording part is found without comparing whole worlds.
//
//   std::uint64_t d = stateDigest(world);
//   std::string text = formatDigest(d);   // 16 hexadecimal digits

#include <cstdint>
#include <string>
#include <string_view>

namespace hunt {

class World;

std::uint64_t stateDigest(World& world);
// The part of it that covers the world's objects alone (every root, in creation order).
std::uint64_t objectsDigest(const World& world);
// The same hash (64-bit FNV-1a) over bytes, continuing from `digest`; for digests of files.
std::uint64_t digestBytes(std::string_view bytes, std::uint64_t digest = 0xcbf29ce484222325ULL);
std::string formatDigest(std::uint64_t digest);

}  // namespace hunt
