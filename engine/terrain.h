#pragma once
// The shape of a region's ground, as data: a square of `size` metres round its object, lifted by the
// level's features (hills and ridges, and hollows where the height is negative) and a little rolling
// noise. One sampled grid of heights serves the whole engine, so what the window draws, what the
// physics stands on, what a bullet strikes and what hides an animal are the same ground:
//
//   {"type": "Terrain", "fields": {"size": 1000, "resolution": 160, "roll": 3, "seed": 4,
//    "features": [{"from": [120, 40], "to": [260, -30], "radius": 45, "height": 14},
//                 {"from": [-80, 200], "radius": 60, "height": -8}]}}
//
// A feature lifts the ground by `height` along the segment `from`–`to` (a point when `to` is left
// out), falling smoothly to nothing `radius` metres away. Heights are relative to the object.
// The grid is sampled the first time it is asked for; the fields are read then, not afterwards.

#include <optional>
#include <vector>

#include "engine/core.h"

namespace hunt {

struct TerrainFeature {
  Vec2 from;
  std::optional<Vec2> to;
  float radius = 30;
  float height = 10;

  // The lift at a point: `height` on the segment, easing to 0 at `radius` from it.
  float liftAt(Vec2 p) const;
};

template <>
struct FieldCodec<TerrainFeature> {
  static const char* kind() { return "{\"from\": [x, z], \"to\": [x, z] (optional), \"radius\": metres, \"height\": metres}"; }
  static bool decode(const DataValue& v, TerrainFeature& out, const RefResolver& r, std::string& error);
  static std::string encode(const TerrainFeature& f);
};

// Smooth value noise on a unit lattice, in [0, 1]; the same numbers everywhere it is used.
float valueNoise(float x, float z, std::uint32_t seed);

class Terrain : public Component {
 public:
  float size = 1000;
  int resolution = 128;  // grid cells per side
  float roll = 0;        // metres of gentle rolling noise over the whole square
  int seed = 1;
  std::vector<TerrainFeature> features;

  // The designed height at a point of the object's plane (x, z relative to its position), between
  // grid points too: what the grid samples.
  float designedHeight(float x, float z) const;
  // World height of the ground as drawn (the grid's triangles) under (x, z); nothing outside the square.
  std::optional<float> heightAt(float x, float z) const;
  // The nearest point where a ray (unit direction) meets the ground as drawn, within maxDistance:
  // the distance along it and the surface normal.
  struct Hit {
    float distance;
    Vec3 normal;
  };
  std::optional<Hit> raycast(Vec3 origin, Vec3 direction, float maxDistance) const;
  // The highest and lowest world heights of the grid.
  float top() const;
  float bottom() const;

  // The sampled grid: (resolution + 1)² heights, row by row along z, relative to the object.
  struct Grid {
    int n = 0;          // cells per side
    float step = 0;     // metres per cell
    float half = 0;     // half the size
    std::vector<float> heights;
    std::vector<float> cellTop, cellBottom;  // per cell, for the ray walk
    float top = 0, bottom = 0;
    float at(int i, int j) const { return heights[static_cast<size_t>(j) * (n + 1) + i]; }
  };
  const Grid& grid() const;

  static void reflect(TypeBuilder<Terrain>& t);
  // Its world position is kept until its transform moves: every contact with the ground and every
  // ray asks for it.
  void onCreate() override { watchPose(true); }
  void onDestroy() override { watchPose(false); }
  void onPoseMoved() override { origin_.reset(); }

 private:
  Vec3 origin() const;
  // Height in the cell (i, j) at fractions (u, v) across it, on the triangle the mesh draws there.
  float cellHeight(int i, int j, float u, float v) const;
  mutable std::optional<Grid> grid_;
  struct Origin {
    Vec3 position;
    std::uint64_t hierarchyVersion;
  };
  mutable std::optional<Origin> origin_;
};

}  // namespace hunt
