#include "desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "desktop/gl.h"

// Sections: shaders · view and matrices · drawing

namespace hunt::desktop {

// ================================================================================================
// Shaders
// ================================================================================================

namespace {

// Per copy: the model matrix, the normal matrix and the colour (hunt::Instance).
//
// Lit and fogged per vertex: the art is low-poly and its light is diffuse, so a colour interpolated
// across a triangle looks as the pixel-by-pixel one did, and the fog's distance changes little over
// a triangle where the fog shows (the ground's cells are small there). A software rasteriser pays for
// every instruction of the fragment shader on every pixel of the ground, so that shader only passes
// the colour on.
const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aShade;
layout(location = 3) in vec3 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uHorizon;
uniform vec3 uCamera;
uniform vec2 uFog;
uniform int uUnlit;
out vec4 vColor;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  vec3 base = min(aColor * iColor.rgb, vec3(1.0)) * aShade;
  if (uUnlit != 0) {
    vColor = vec4(base, iColor.a);
    return;
  }
  vec3 n = normalize(iNormal * aNormal);
  float sun = max(dot(n, -uSunDirection), 0.0);
  float sky = 0.65 + 0.35 * n.y;
  vec3 lit = base * (uAmbient * sky + uSunColor * sun);
  float d = length(world.xyz - uCamera);
  float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
  vColor = vec4(mix(lit, uHorizon, fog * fog * (3.0 - 2.0 * fog)), iColor.a);
}
)";

const char* kMeshFragment = R"(in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// The sky is a dome of directions round the eye at the far end of the depth range, coloured per
// vertex: its rings crowd towards the horizon, where the colour changes fastest (up^0.6), so the
// interpolated colour stays within a level of 255 of the exact one. Only the sun's disc is too sharp
// for that; it is a small square of its own, shaded per pixel and added on top. Below the horizon
// the sky is the horizon's colour, which the frame is cleared to: there the dome is drawn only as far
// down as the sun's glow reaches, so the ground's pixels are not visited twice.
const char* kSkyVertex = R"(layout(location = 0) in vec3 aDirection;
uniform mat4 uViewProjection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
  gl_Position = (uViewProjection * vec4(aDirection, 0.0)).xyww;
  float up = clamp(aDirection.y, 0.0, 1.0);
  float s = max(dot(aDirection, -uSunDirection), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
  vColor = mix(uHorizon, uSky, pow(up, 0.6)) + uSunColor * (s8 * s4 * 0.15);
}
)";

const char* kSkyFragment = R"(in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";

// The square round the sun, out to where its disc fades below a level of 255.
const char* kSunVertex = R"(uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
out vec3 vRay;
void main() {
  vec3 toward = -normalize(uSunDirection);
  vec3 side = normalize(cross(toward, abs(toward.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
  vec3 lift = cross(side, toward);
  vec2 c = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1) * 2.0 - 1.0;
  vRay = toward + 0.14 * (c.x * side + c.y * lift);
  gl_Position = (uViewProjection * vec4(vRay, 0.0)).xyww;
}
)";

const char* kSunFragment = R"(in vec3 vRay;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
  float s = max(dot(normalize(vRay), -uSunDirection), 0.0);
  // s^800 by squaring: a software rasteriser's pow is a logarithm and an exponential per pixel.
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
  float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
  outColor = vec4(uSunColor * (s512 * s256 * s32 * 1.5), 1.0);
}
)";

// Directions of the sky's dome: rings from straight down to straight up, closest at the horizon.
constexpr int kSkySegments = 32;

struct SkyDome {
  std::vector<float> directions;  // x, y, z per vertex
  std::vector<std::uint32_t> indices;
  std::vector<float> rings;       // elevations in degrees, from the bottom; each band above one is
                                  // 6 * kSkySegments indices
};

SkyDome skyDome() {
  constexpr int kAbove = 16, kBelow = 4;
  SkyDome dome;
  std::vector<float>& rings = dome.rings;
  for (int k = kBelow; k > 0; --k) rings.push_back(-90.0f * std::pow(static_cast<float>(k) / kBelow, 2.0f));
  for (int k = 0; k <= kAbove; ++k) rings.push_back(90.0f * std::pow(static_cast<float>(k) / kAbove, 2.5f));
  for (float elevation : rings)
    for (int s = 0; s <= kSkySegments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / kSkySegments, e = elevation * kDegToRad;
      dome.directions.insert(dome.directions.end(), {std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)});
    }
  const auto row = static_cast<std::uint32_t>(kSkySegments + 1);
  for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
    for (std::uint32_t s = 0; s < kSkySegments; ++s) {
      const std::uint32_t a = r * row + s;
      dome.indices.insert(dome.indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
    }
  return dome;
}

int at(unsigned program, const char* name) { return glGetUniformLocation(program, name); }
void set(int location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
void set(int location, Color c) { glUniform3f(location, c.r, c.g, c.b); }
void set(int location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, &m.m[0][0]); }

}  // namespace

// ================================================================================================
// View and matrices
// ================================================================================================

struct SceneRenderer::View {
  Mat4 viewProjection;
  Vec3 position;
  const Environment* environment = nullptr;
  Vec3 sunDirection{0.4f, -0.8f, 0.45f};
  Color sunColor{1, 0.96f, 0.88f, 1};
};

namespace {

Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
  const float f = 1.0f / std::tan(fovYDegrees * 0.5f * kDegToRad);
  Mat4 m;
  m.m[0][0] = f / aspect;
  m.m[1][1] = f;
  m.m[2][2] = (farClip + nearClip) / (nearClip - farClip);
  m.m[2][3] = -1;
  m.m[3][2] = 2 * farClip * nearClip / (nearClip - farClip);
  m.m[3][3] = 0;
  return m;
}

// The world is left-handed (z forward); OpenGL looks down -z, so the view flips z.
Mat4 viewProjectionOf(Vec3 position, Quat rotation, float fieldOfView, float nearClip, float farClip, float aspect) {
  Mat4 view = Mat4::scaling({1, 1, -1}) * Mat4::trs(position, rotation, Vec3::one()).inverse();
  return perspective(fieldOfView, aspect, std::max(0.01f, nearClip), farClip) * view;
}

Mat4 viewProjectionOf(const Eye& eye, float aspect) {
  return viewProjectionOf(eye.position, eye.rotation, eye.fieldOfView, eye.nearClip, eye.farClip, aspect);
}

}  // namespace

SceneRenderer::SceneRenderer() {
  program_ = paint::linkProgram(kMeshVertex, kMeshFragment);
  skyProgram_ = paint::linkProgram(kSkyVertex, kSkyFragment);
  sunProgram_ = paint::linkProgram(kSunVertex, kSunFragment);
  auto m = [this](const char* name) { return at(program_, name); };
  mesh_ = {m("uViewProjection"), m("uSunDirection"), m("uSunColor"), m("uAmbient"), m("uHorizon"), m("uCamera"),
           m("uFog"), m("uUnlit")};
  auto k = [this](const char* name) { return at(skyProgram_, name); };
  sky_ = {k("uViewProjection"), k("uSky"), k("uHorizon"), k("uSunDirection"), k("uSunColor")};
  auto u = [this](const char* name) { return at(sunProgram_, name); };
  sun_ = {u("uViewProjection"), u("uSunDirection"), u("uSunColor")};
  const SkyDome dome = skyDome();
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(skyVao_);
  glGenBuffers(2, skyBuffers_);
  glBindBuffer(GL_ARRAY_BUFFER, skyBuffers_[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.directions.size() * sizeof(float)),
               dome.directions.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyBuffers_[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.indices.size() * sizeof(std::uint32_t)),
               dome.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glBindVertexArray(0);
  skyIndices_ = static_cast<int>(dome.indices.size());
  skyRings_ = dome.rings;
  glGenVertexArrays(1, &sunVao_);
  glGenBuffers(1, &instances_);
}

SceneRenderer::~SceneRenderer() {
  glDeleteProgram(program_);
  glDeleteProgram(skyProgram_);
  glDeleteProgram(sunProgram_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteVertexArrays(1, &sunVao_);
  glDeleteBuffers(2, skyBuffers_);
  glDeleteBuffers(1, &instances_);
}

// ================================================================================================
// Drawing
// ================================================================================================

bool SceneRenderer::draw(World& world, int width, int height) {
  glViewport(0, 0, width, height);
  const ThreeDView& frame = frameViewOf(world).threeD(world);
  if (!frame.eye) {
    glClearColor(0.06f, 0.09f, 0.06f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return false;
  }
  const Eye& eye = *frame.eye;
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  View view;
  view.viewProjection = viewProjectionOf(eye, aspect);
  view.position = eye.position;
  view.environment = frame.environment;
  view.sunDirection = frame.sunDirection;
  view.sunColor = frame.sunColor;
  // Below the horizon the sky is the horizon's colour (see drawSky).
  Environment fallback;
  const Color horizon = (view.environment ? *view.environment : fallback).horizon;
  glClearColor(horizon.r, horizon.g, horizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (frame.shownIn.empty()) {
    drawPart(world, frame, view, width, height, {});
  } else {
    // Only where the scene shows through the 2D layer: each part cut to its pixels, and what lies
    // wholly outside it never sent.
    glEnable(GL_SCISSOR_TEST);
    for (const Rect& r : frame.shownIn) {
      const auto w = static_cast<float>(width), h = static_cast<float>(height);
      const float x0 = std::clamp(std::floor(r.x), 0.0f, w), x1 = std::clamp(std::ceil(r.x + r.width), 0.0f, w);
      const float y0 = std::clamp(std::floor(r.y), 0.0f, h), y1 = std::clamp(std::ceil(r.y + r.height), 0.0f, h);
      if (x1 <= x0 || y1 <= y0) continue;
      glScissor(static_cast<int>(x0), static_cast<int>(h - y1), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
      drawPart(world, frame, view, width, height, {2 * x0 / w - 1, 2 * x1 / w - 1, 1 - 2 * y1 / h, 1 - 2 * y0 / h});
    }
    glDisable(GL_SCISSOR_TEST);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  return true;
}

void SceneRenderer::drawPart(World& world, const ThreeDView& frame, const View& view, int width, int height,
                             ViewPart part) {
  const DrawPlan plan = planFrame(world, frame, width, height, library_, part);
  // Every copy of the frame in one buffer, written anew each frame.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.instances.size() * sizeof(Instance)),
               plan.instances.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The opaque copies replace what lies behind them: blending them would only cost a read of every
  // pixel they cover.
  glDisable(GL_BLEND);
  glUseProgram(program_);
  setEnvironment(view);
  drawBatches(plan.scene);
  // The sky after what stands before it, on the pixels left empty only.
  drawSky(view);
  // A material colour's alpha shows through (flashes, glows).
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  drawBatches(plan.translucent);

  // The rifle in the player's hands, over the scene and never inside a tree.
  if (frame.gunEye) {
    glClear(GL_DEPTH_BUFFER_BIT);
    View gunView = view;
    gunView.viewProjection =
        viewProjectionOf(*frame.gunEye, height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
    gunView.position = frame.gunEye->position;
    setEnvironment(gunView);
    drawBatches(plan.overlays);
  }
}

// At the far end of the depth range: it fills what nothing nearer has covered.
void SceneRenderer::drawSky(const View& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  set(sky_.viewProjection, view.viewProjection);
  Environment fallback;
  const Environment& e = view.environment ? *view.environment : fallback;
  set(sky_.sky, e.sky);
  set(sky_.horizon, e.horizon);
  set(sky_.sunDirection, view.sunDirection);
  set(sky_.sunColor, view.sunColor);
  // The glow (s^12 * 0.15) is below half a level of 255 more than 46 degrees from the sun.
  const float sunElevation =
      std::asin(std::clamp(-view.sunDirection.y / std::max(view.sunDirection.length(), 1e-6f), -1.0f, 1.0f)) / kDegToRad;
  const float lowest = std::min(0.0f, sunElevation - 47);
  std::size_t band = 0;
  while (band + 2 < skyRings_.size() && skyRings_[band + 1] <= lowest) ++band;
  const std::size_t first = band * 6 * kSkySegments;
  glBindVertexArray(skyVao_);
  glDrawElements(GL_TRIANGLES, skyIndices_ - static_cast<int>(first), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
  // The disc adds to the sky under it; behind the eye, its square is clipped away whole.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glUseProgram(sunProgram_);
  set(sun_.viewProjection, view.viewProjection);
  set(sun_.sunDirection, view.sunDirection);
  set(sun_.sunColor, view.sunColor);
  glBindVertexArray(sunVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void SceneRenderer::setEnvironment(const View& view) {
  Environment fallback;
  const Environment& e = view.environment ? *view.environment : fallback;
  set(mesh_.viewProjection, view.viewProjection);
  set(mesh_.sunDirection, view.sunDirection);
  set(mesh_.sunColor, view.sunColor);
  set(mesh_.ambient, e.ambient);
  set(mesh_.horizon, e.horizon);
  set(mesh_.camera, view.position);
  glUniform2f(mesh_.fog, e.fogStart, e.fogEnd);
}

void SceneRenderer::drawBatches(const std::vector<DrawBatch>& batches) {
  // The view flips z (the world is left-handed), so a face wound outward turns clockwise on screen;
  // a mirrored copy turns back.
  int unlit = -1;
  for (const DrawBatch& b : batches) {
    if (b.cullBackFaces)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    if (unlit != (b.unlit ? 1 : 0)) glUniform1i(mesh_.unlit, unlit = b.unlit ? 1 : 0);
    gpuMesh(*b.mesh).drawInstances(instances_, static_cast<std::size_t>(b.first) * sizeof(Instance), b.count);
  }
}

const GpuMesh& SceneRenderer::gpuMesh(const MeshKey& key) {
  auto it = gpu_.find(&key);
  if (it == gpu_.end()) it = gpu_.emplace(&key, GpuMesh(library_.mesh(key))).first;
  return it->second;
}

}  // namespace hunt::desktop
