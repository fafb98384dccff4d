#include "desktop/scene_renderer.h"

#include <cmath>
#include <sstream>

#include "desktop/gl.h"
#include "desktop/prop_models.h"

// Sections: shaders · view and matrices · drawing

namespace hunt::desktop {

// ================================================================================================
// Shaders
// ================================================================================================

namespace {

const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aShade;
layout(location = 3) in vec3 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor * aShade;
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
uniform vec4 uColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uHorizon;
uniform vec3 uCamera;
uniform vec2 uFog;
uniform int uUnlit;
out vec4 outColor;
void main() {
  vec3 base = uColor.rgb * vColor;
  if (uUnlit != 0) { outColor = vec4(base, uColor.a); return; }
  vec3 n = normalize(vNormal);
  float sun = max(dot(n, -uSunDirection), 0.0);
  float sky = 0.65 + 0.35 * n.y;
  vec3 lit = base * (uAmbient * sky + uSunColor * sun);
  float d = length(vWorld - uCamera);
  float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
  outColor = vec4(mix(lit, uHorizon, fog * fog * (3.0 - 2.0 * fog)), uColor.a);
}
)";

const char* kSkyVertex = R"(out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* kSkyFragment = R"(in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 c = mix(uHorizon, uSky, pow(up, 0.6));
  float s = max(dot(dir, -uSunDirection), 0.0);
  c += uSunColor * (pow(s, 800.0) * 1.5 + pow(s, 12.0) * 0.15);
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
  float farthest = 1000;  // nothing beyond is seen: the far clip, or the end of the fog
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

// The upper 3x3 of the inverse transpose, for normals under non-uniform scale.
void normalMatrix(const Mat4& model, float out[9]) {
  Mat4 inv = model.inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.m[r][c];
}

// What shapes a baked scatter: its fields and where it stands (no text is made for it per frame).
SceneRenderer::BakeKey key(const PropScatter& s) {
  Vec3 p = s.transform().position();
  return {s.kind, {static_cast<float>(s.count), s.innerRadius, s.outerRadius, s.minScale, s.maxScale,
                   static_cast<float>(s.seed), p.x, p.y, p.z, s.color.r, s.color.g, s.color.b, s.trunk.r, s.trunk.g,
                   s.trunk.b}};
}

}  // namespace

SceneRenderer::SceneRenderer() {
  program_ = paint::linkProgram(kMeshVertex, kMeshFragment);
  skyProgram_ = paint::linkProgram(kSkyVertex, kSkyFragment);
  auto m = [this](const char* name) { return at(program_, name); };
  mesh_ = {m("uViewProjection"), m("uSunDirection"), m("uSunColor"), m("uAmbient"), m("uHorizon"), m("uCamera"),
           m("uFog"), m("uModel"), m("uNormalMatrix"), m("uColor"), m("uUnlit")};
  auto k = [this](const char* name) { return at(skyProgram_, name); };
  sky_ = {k("uInverseViewProjection"), k("uSky"), k("uHorizon"), k("uSunDirection"), k("uSunColor")};
  glGenVertexArrays(1, &skyVao_);
  for (Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder, Primitive::Cone,
                      Primitive::Plane})
    primitives_.emplace(p, GpuMesh(buildPrimitive(p)));
}

SceneRenderer::~SceneRenderer() {
  glDeleteProgram(program_);
  glDeleteProgram(skyProgram_);
  glDeleteVertexArrays(1, &skyVao_);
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
  view.farthest = view.environment ? std::min(eye.farClip, view.environment->fogEnd) : eye.farClip;
  view.sunDirection = frame.sunDirection;
  view.sunColor = frame.sunColor;
  glClear(GL_DEPTH_BUFFER_BIT);
  drawSky(view);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  // A material colour's alpha shows through (flashes, glows); opaque ones are unchanged by it.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  setEnvironment(view);
  for (const MeshRenderer* r : frame.meshes) drawMesh(world, *r, view);
  for (const PropScatter* s : frame.scatters)
    if (inRange(*s, view)) drawScatter(*s, view);

  // The rifle in the player's hands, over the scene and never inside a tree.
  if (frame.gunEye) {
    glClear(GL_DEPTH_BUFFER_BIT);
    View gunView = view;
    gunView.viewProjection = viewProjectionOf(*frame.gunEye, aspect);
    gunView.position = frame.gunEye->position;
    setEnvironment(gunView);
    for (const MeshRenderer* r : frame.overlays) drawMesh(world, *r, gunView);
  }
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  return true;
}

void SceneRenderer::drawSky(const View& view) {
  glDisable(GL_DEPTH_TEST);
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

// A scatter wholly beyond the fog (another region, far away) is not drawn.
bool SceneRenderer::inRange(const PropScatter& s, const View& view) const {
  Vec3 d = s.transform().position() - view.position;
  return std::sqrt(d.x * d.x + d.z * d.z) - s.outerRadius < view.farthest;
}

const GpuMesh& SceneRenderer::meshFor(World& world, const MeshRenderer& r) {
  std::optional<Primitive> p = r.primitive();
  if (!p) {
    world.diagnoseOnce("mesh|" + r.mesh, "mesh \"" + r.mesh + "\" on " + r.object().path() +
                                             " is not one of " + primitiveNames() + "; drawn as a box");
    p = Primitive::Box;
  }
  if (*p != Primitive::Ground) return primitives_.at(*p);
  if (const Terrain* terrain = r.object().getComponent<Terrain>()) {
    // A terrain's fields are read once, so its object names its mesh for the scene's life.
    const BakeKey key{"terrain " + r.object().path(), {}};
    auto it = baked_.find(key);
    if (it == baked_.end()) it = baked_.emplace(key, GpuMesh(buildTerrain(*terrain))).first;
    return it->second;
  }
  const BakeKey k{"ground", {r.groundSize, r.hills, r.flatRadius}};
  auto it = baked_.find(k);
  if (it == baked_.end()) it = baked_.emplace(k, GpuMesh(buildHeightField(r.heightField()))).first;
  return it->second;
}

void SceneRenderer::drawMesh(World& world, const MeshRenderer& r, const View&) {
  const Transform& t = r.transform();
  Mat4 model = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
  float normal[9];
  normalMatrix(model, normal);
  set(mesh_.model, model);
  glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, normal);
  glUniform4f(mesh_.color, r.color.r, r.color.g, r.color.b, r.color.a);
  glUniform1i(mesh_.unlit, r.unlit ? 1 : 0);
  meshFor(world, r).draw();
}

void SceneRenderer::drawScatter(const PropScatter& scatter, const View&) {
  const BakeKey k = key(scatter);
  auto it = baked_.find(k);
  if (it == baked_.end()) {
    BakedMesh baked = bakeScatter(scatter);
    it = baked_.emplace(k, GpuMesh(baked.mesh, baked.colors)).first;
  }
  Mat4 identity;
  float normal[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  set(mesh_.model, identity);
  glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, normal);
  glUniform4f(mesh_.color, 1, 1, 1, 1);
  glUniform1i(mesh_.unlit, 0);
  it->second.draw();
}

}  // namespace hunt::desktop
