#include "desktop/scene_renderer.h"

#include <cmath>
#include <cstddef>

#include "desktop/gl.h"

// Sections: shaders · view and matrices · drawing

namespace hunt::desktop {

// ================================================================================================
// Shaders
// ================================================================================================

namespace {

// Per copy: the model matrix, the normal matrix and the colour (hunt::Instance).
const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aShade;
layout(location = 3) in vec3 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
out float vAlpha;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = iNormal * aNormal;
  vColor = min(aColor * iColor.rgb, vec3(1.0)) * aShade;
  vAlpha = iColor.a;
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
in float vAlpha;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uHorizon;
uniform vec3 uCamera;
uniform vec2 uFog;
uniform int uUnlit;
out vec4 outColor;
void main() {
  vec3 base = vColor;
  if (uUnlit != 0) { outColor = vec4(base, vAlpha); return; }
  vec3 n = normalize(vNormal);
  float sun = max(dot(n, -uSunDirection), 0.0);
  float sky = 0.65 + 0.35 * n.y;
  vec3 lit = base * (uAmbient * sky + uSunColor * sun);
  float d = length(vWorld - uCamera);
  float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
  outColor = vec4(mix(lit, uHorizon, fog * fog * (3.0 - 2.0 * fog)), vAlpha);
}
)";

// The ray through a pixel is affine in the pixel's position (far point minus near point), so the
// corners' rays, interpolated, give every pixel's exactly: no matrix work per pixel.
const char* kSkyVertex = R"(uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(in vec3 vRay;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
  vec3 dir = normalize(vRay);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 c = mix(uHorizon, uSky, pow(up, 0.6));
  float s = max(dot(dir, -uSunDirection), 0.0);
  // The sun's disc (s^800) and glow (s^12) by squaring: a software rasteriser's pow is a logarithm
  // and an exponential per pixel of the sky.
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
  float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
  c += uSunColor * (s512 * s256 * s32 * 1.5 + s8 * s4 * 0.15);
  outColor = vec4(c, 1.0);
}
)";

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
  auto m = [this](const char* name) { return at(program_, name); };
  mesh_ = {m("uViewProjection"), m("uSunDirection"), m("uSunColor"), m("uAmbient"), m("uHorizon"), m("uCamera"),
           m("uFog"), m("uUnlit")};
  auto k = [this](const char* name) { return at(skyProgram_, name); };
  sky_ = {k("uInverseViewProjection"), k("uSky"), k("uHorizon"), k("uSunDirection"), k("uSunColor")};
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &instances_);
}

SceneRenderer::~SceneRenderer() {
  glDeleteProgram(program_);
  glDeleteProgram(skyProgram_);
  glDeleteVertexArrays(1, &skyVao_);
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
  glClear(GL_DEPTH_BUFFER_BIT);

  const DrawPlan plan = planFrame(world, frame, width, height, library_);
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
    gunView.viewProjection = viewProjectionOf(*frame.gunEye, aspect);
    gunView.position = frame.gunEye->position;
    setEnvironment(gunView);
    drawBatches(plan.overlays);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  return true;
}

// At the far end of the depth range: it fills what nothing nearer has covered.
void SceneRenderer::drawSky(const View& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  set(sky_.inverseViewProjection, view.viewProjection.inverse());
  Environment fallback;
  const Environment& e = view.environment ? *view.environment : fallback;
  set(sky_.sky, e.sky);
  set(sky_.horizon, e.horizon);
  set(sky_.sunDirection, view.sunDirection);
  set(sky_.sunColor, view.sunColor);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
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
