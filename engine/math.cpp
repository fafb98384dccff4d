#include "engine/math.h"

namespace hunt {

namespace {

// Row-major 3x3 rotation matrix: r[row][col], so a column is the image of a basis vector.
struct Rot3 {
  float r[3][3];
};

Rot3 toMatrix(Quat q) {
  q = q.normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
           {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
           {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

// Picks the largest of w, x, y, z to divide by, so no branch loses precision.
Quat fromMatrix(const Rot3& m) {
  const auto& r = m.r;
  float trace = r[0][0] + r[1][1] + r[2][2];
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1) * 2;
    q = {(r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, s / 4};
  } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
    float s = std::sqrt(1 + r[0][0] - r[1][1] - r[2][2]) * 2;
    q = {s / 4, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s};
  } else if (r[1][1] > r[2][2]) {
    float s = std::sqrt(1 + r[1][1] - r[0][0] - r[2][2]) * 2;
    q = {(r[0][1] + r[1][0]) / s, s / 4, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s};
  } else {
    float s = std::sqrt(1 + r[2][2] - r[0][0] - r[1][1]) * 2;
    q = {(r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, s / 4, (r[1][0] - r[0][1]) / s};
  }
  return q.normalized();
}

float wrapDegrees(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle rounds up to exactly 360 after the addition.
  return d >= 360.0f ? 0.0f : d + 0.0f;
}

}  // namespace

Quat Quat::angleAxis(float deg, Vec3 axis) {
  Vec3 a = axis.normalized();
  if (a.lengthSquared() == 0) return identity();
  float half = deg * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) *
         angleAxis(zDeg, Vec3::forward());
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.lengthSquared() == 0) return identity();
  Vec3 r = cross(up, f).normalized();
  // Looking along `up` leaves roll undefined; fall back to world up, then to world right, which
  // makes looking straight up or down a plain pitch.
  if (r.lengthSquared() == 0) r = cross(Vec3::up(), f).normalized();
  if (r.lengthSquared() == 0) r = Vec3::right();
  Vec3 u = cross(f, r);
  return fromMatrix({{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}});
}

// R = Ry * Rx * Rz. Yaw is read first, then pitch and roll come from Ry(-yaw) * R, which stays
// well conditioned even when yaw itself is poorly determined near pitch +-90.
Vec3 Quat::eulerAngles() const {
  Rot3 m = toMatrix(*this);
  const auto& r = m.r;
  float yaw = std::hypot(r[0][2], r[2][2]) > 1e-5f
                  ? std::atan2(r[0][2], r[2][2])
                  : std::atan2(-r[2][0], r[0][0]);  // gimbal lock: put all of it into yaw
  float sy = std::sin(yaw), cy = std::cos(yaw);
  float pitch = std::atan2(-r[1][2], sy * r[0][2] + cy * r[2][2]);
  float roll = std::atan2(-(cy * r[0][1] - sy * r[2][1]), cy * r[0][0] - sy * r[2][0]);
  return {wrapDegrees(pitch * kRadToDeg), wrapDegrees(yaw * kRadToDeg),
          wrapDegrees(roll * kRadToDeg)};
}

float angle(Quat a, Quat b) {
  Quat d = a.normalized().inverse() * b.normalized();
  // atan2 keeps small angles precise, where acos of a dot product near 1 would not.
  float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(v, std::fabs(d.w)) * kRadToDeg;
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  a = a.normalized();
  b = b.normalized();
  float c = dot(a, b);
  if (c < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  float wa = 1 - t, wb = t;
  if (c < 0.9995f) {
    float theta = std::acos(c);
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quat{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
      .normalized();
}

Quat lerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  float total = angle(from, to);
  if (total <= maxDegrees) return to;
  // A negative step clamps to t = 0 inside slerp: the rotation stays where it is.
  return slerp(from, to, maxDegrees / total);
}

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Mat4 Mat4::scaling(Vec3 s) {
  Mat4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Mat4 Mat4::trs(Vec3 t, Quat rot, Vec3 s) {
  Rot3 q = toMatrix(rot);
  float sc[3] = {s.x, s.y, s.z};
  Mat4 r = translation(t);
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r.m[c][row] = q.r[row][c] * sc[c];
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[k][row] * b.m[c][k];
      r.m[c][row] = sum;
    }
  return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  float out[4];
  for (int row = 0; row < 4; ++row)
    out[row] = m[0][row] * p.x + m[1][row] * p.y + m[2][row] * p.z + m[3][row];
  Vec3 v{out[0], out[1], out[2]};
  // Affine matrices have w == 1; only a projective one needs the divide.
  return out[3] != 0 && out[3] != 1 ? v / out[3] : v;
}

// Gauss-Jordan elimination with partial pivoting, in double. A pivot is judged against its own
// column's size so that a large translation does not make a small scale look singular.
Mat4 Mat4::inverse() const {
  double a[4][8];
  double colMax[4] = {0, 0, 0, 0};
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) {
      a[row][c] = m[c][row];
      a[row][c + 4] = row == c ? 1 : 0;
      colMax[c] = std::max(colMax[c], std::fabs(a[row][c]));
    }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int row = c + 1; row < 4; ++row)
      if (std::fabs(a[row][c]) > std::fabs(a[pivot][c])) pivot = row;
    if (!(std::fabs(a[pivot][c]) > colMax[c] * 1e-6)) return identity();
    std::swap(a[c], a[pivot]);
    double inv = 1.0 / a[c][c];
    for (double& v : a[c]) v *= inv;
    for (int row = 0; row < 4; ++row) {
      if (row == c) continue;
      double f = a[row][c];
      for (int k = 0; k < 8; ++k) a[row][k] -= f * a[c][k];
    }
  }
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r.m[c][row] = static_cast<float>(a[row][c + 4]);
  return r;
}

}  // namespace hunt
