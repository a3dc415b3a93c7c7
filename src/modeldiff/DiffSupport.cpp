#include "modeldiff/DiffSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kw::diff {

std::string Num(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string KeyValueTokens(std::string_view text) {
  std::string out;
  auto add = [&out](std::string_view token) {
    if (token.empty()) return;
    if (!out.empty()) out += ' ';
    out += token;
  };
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '"') {
      const size_t close = text.find('"', i + 1);
      const size_t end = close == std::string_view::npos ? text.size() : close + 1;
      add(text.substr(i, end - i));
      i = end;
    } else if (c == '{' || c == '}') {
      add(text.substr(i, 1));
      ++i;
    } else {
      size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
             text[end] != '"' && text[end] != '{' && text[end] != '}')
        ++end;
      add(text.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

std::string Quoted(std::string_view name) {
  return std::string("\"").append(name).append("\"");
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string NormalName(std::string_view name) {
  std::string out = Lower(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string BoneLabel(const LoadedModel& m, int64_t bone) {
  if (bone == -1) return "-";
  if (bone < 0 || bone >= m.Header().boneCount) return "bone " + std::to_string(bone);
  return Quoted(m.BoneName(bone));
}

std::map<std::string, int, std::less<>> BoneIndex(const LoadedModel& m) {
  std::map<std::string, int, std::less<>> index;
  for (int i = 0; i < m.Header().boneCount; ++i) index.emplace(std::string(m.BoneName(i)), i);
  return index;
}

float AngleBetween(const Quaternion& p, const Quaternion& q) {
  const double np =
      std::sqrt(double{p.x} * p.x + double{p.y} * p.y + double{p.z} * p.z + double{p.w} * p.w);
  const double nq =
      std::sqrt(double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w);
  if (np <= 0 || nq <= 0) return np == nq ? 0.0f : 180.0f;
  const double dot =
      std::fabs(double{p.x} * q.x + double{p.y} * q.y + double{p.z} * q.z + double{p.w} * q.w) /
      (np * nq);
  return static_cast<float>(2.0 * std::acos(std::min(dot, 1.0)) * 180.0 / 3.14159265358979);
}

float AngleBetween(const Matrix3x4& p, const Matrix3x4& q) {
  return AngleBetween(MatrixToQuaternion(p), MatrixToQuaternion(q));
}

float Distance(const Vector3& a, const Vector3& b) {
  const double x = double{a.x} - b.x, y = double{a.y} - b.y, z = double{a.z} - b.z;
  return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

Vector3 ToVec(const Vec3f& v) {
  return {v.x, v.y, v.z};
}

Quaternion ToQuat(const Quat4f& q) {
  return {q.x, q.y, q.z, q.w};
}

Matrix3x4 ToMatrix(const Matrix3x4f& m) {
  Matrix3x4 out;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[r][c];
  return out;
}

std::string Point(const Vector3& p) {
  return std::string("(")
      .append(Num(p.x))
      .append(", ")
      .append(Num(p.y))
      .append(", ")
      .append(Num(p.z))
      .append(")");
}

double ShiftedCycle(double cycle, int32_t framesA) {
  if (framesA <= 1) return cycle;
  const double frame = cycle * (framesA - 1);
  return frame <= 0 ? cycle : (frame + 1) / framesA;
}

double SameFrameCycle(double cycle, int32_t framesA) {
  if (framesA <= 1) return cycle;
  return cycle * (framesA - 1) / framesA;
}

}  // namespace kw::diff
