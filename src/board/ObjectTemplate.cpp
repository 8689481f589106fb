/*
 * Turns the JSON text of an object template into a checked ObjectTemplate and samples the surface
 * of its parts. Parse first bounds the raw text, then ReadTemplate walks the tree through Fields;
 * the first broken rule throws Bad, which Parse turns into an error string and an empty result.
 * LoadFolder applies Parse to each file of a folder and skips those that fail. For geometry,
 * SampleSurface builds points in a part's own frame and passes them through Emitter into object
 * space, where Bounds measures them. The samplers rely on ranges the readers enforce, such as a
 * minimum number of outline points.
 */
#include "board/ObjectTemplate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Strings.h"
#include "engine/core/Transform.h"

namespace tt {

namespace {

using Json = nlohmann::ordered_json;
using Shape = ObjectTemplate::Shape;

// A pack file is a few kilobytes; anything far larger, or nested deeper than the format ever
// goes, is refused before the JSON reader sees it.
constexpr size_t kMaxTextBytes = 256 * 1024;
constexpr int kMaxNesting = 16;

struct ShapeName {
  std::string_view text;
  Shape shape;
};
// Matching is exact and case-sensitive, so "Box" is an unknown type. A new shape needs an entry
// here and a case in both ReadPart and SampleSurface.
constexpr ShapeName kShapeNames[] = {
    {"box", Shape::Box},           {"rounded_box", Shape::RoundedBox}, {"sphere", Shape::Sphere},
    {"capsule", Shape::Capsule},   {"cylinder", Shape::Cylinder},      {"cone", Shape::Cone},
    {"torus", Shape::Torus},       {"wedge", Shape::Wedge},            {"lathe", Shape::Lathe},
    {"extrude", Shape::Extrude},
};

// Thrown only inside Parse, which turns it into the one-line error.
struct Bad {
  std::string what;
};

// Gives messages such as "parts[2].size: expected 3 numbers"; an empty path, used for the template
// root, leaves the bare message. Being noreturn lets ReadShape end on a call to it without a
// return value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw Bad{where.empty() ? what : where + ": " + what};
}

// Counts open brackets without matching their kinds, since the JSON parser rejects mismatches
// later. With a limit of 16, the seventeenth bracket open at once fails.
bool NestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // An escaped quote does not end the string, so a bracket after it is still text. Of two
      // backslashes the second is the escaped one, and a quote after them does close the string.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// Reads a JSON object's members against the keys a caller allows, so a misspelt key is an
// error rather than a silently ignored value.
class Fields {
 public:
  // Keeps a reference to the JSON value, which must outlive this reader. The path is used only to
  // build error messages.
  Fields(const Json& j, std::string where) : j_(j), where_(std::move(where)) {
    if (!j_.is_object()) Fail(where_, "expected an object");
  }

  void Allow(std::initializer_list<std::string_view> keys) const {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
        Fail(where_, eng::Concat("unknown field \"", it.key(), "\""));
    }
  }

  bool Has(const char* key) const { return j_.contains(key); }
  std::string At(const char* key) const { return where_.empty() ? key : where_ + "." + key; }
  const Json& Get(const char* key) const {
    if (!j_.contains(key)) Fail(where_, eng::Concat("missing \"", key, "\""));
    return j_[key];
  }

  float Number(const char* key, float lo, float hi) const { return ToNumber(Get(key), At(key), lo, hi); }
  // The fallback stands in for an absent key only: a key present with null still fails as not a
  // number. The fallback itself is not checked against the range.
  float Number(const char* key, float lo, float hi, float fallback) const {
    return Has(key) ? Number(key, lo, hi) : fallback;
  }
  // A value written as 12.0 is refused, because the parser stores it as a floating-point number.
  // The fallback may lie outside lo..hi, which lets "segments" use 0 for an absent key while
  // accepting 3 and up.
  int Integer(const char* key, int lo, int hi, int fallback) const {
    if (!Has(key)) return fallback;
    const Json& v = Get(key);
    if (!v.is_number_integer()) Fail(At(key), "expected a whole number");
    // Read as 64 bits so that a number too large for int fails the range check instead of wrapping
    // into it.
    const auto n = v.get<int64_t>();
    if (n < lo || n > hi) Fail(At(key), eng::Concat("out of range ", lo, "..", hi));
    return static_cast<int>(n);
  }
  glm::vec3 Vec3(const char* key, float lo, float hi) const {
    const Json& v = Get(key);
    if (!v.is_array() || v.size() != 3) Fail(At(key), "expected 3 numbers");
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = ToNumber(v[i], At(key), lo, hi);
    return r;
  }
  glm::vec3 Vec3(const char* key, float lo, float hi, glm::vec3 fallback) const {
    return Has(key) ? Vec3(key, lo, hi) : fallback;
  }
  glm::vec3 Colour(const char* key) const { return ParseColour(Get(key), At(key)); }
  std::string Text(const char* key) const {
    const Json& v = Get(key);
    if (!v.is_string()) Fail(At(key), "expected a string");
    return v.get<std::string>();
  }

  // Both bounds are inclusive and are tested on the double, before narrowing to float could round
  // the value.
  static float ToNumber(const Json& v, const std::string& where, float lo, float hi) {
    if (!v.is_number()) Fail(where, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) Fail(where, "not a finite number");
    if (d < lo || d > hi) Fail(where, eng::Concat("out of range ", lo, "..", hi));
    return static_cast<float>(d);
  }

  // Each pair of hex digits becomes one channel in 0..1: "#FF8000" gives 255/255 = 1, 128/255 =
  // about 0.502 and 0. Short forms and an alpha pair fail the length check.
  static glm::vec3 ParseColour(const Json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "expected a colour \"#RRGGBB\"");
    const std::string s = v.get<std::string>();
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if (s.size() != 7 || s[0] != '#') Fail(where, "expected a colour \"#RRGGBB\"");
    glm::vec3 c;
    for (int i = 0; i < 3; ++i) {
      const int hi = hex(s[1 + 2 * i]), lo = hex(s[2 + 2 * i]);
      if (hi < 0 || lo < 0) Fail(where, "expected a colour \"#RRGGBB\"");
      c[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return c;
  }

 private:
  const Json& j_;
  std::string where_;
};

constexpr float kMax = ObjectTemplate::kMaxCoordinate;
constexpr float kTiny = 1e-4f;  // smallest size a part may have: zero-size parts are slips

// xLo bounds the first coordinate only: a lathe passes 0 because it is a radius, an extrusion
// passes -kMax. The count is checked before memory is reserved.
std::vector<glm::vec2> ReadPoints(const Fields& f, const char* key, size_t minCount, float xLo) {
  const Json& v = f.Get(key);
  const std::string where = f.At(key);
  if (!v.is_array()) Fail(where, "expected a list of [a, b] points");
  if (v.size() < minCount || v.size() > ObjectTemplate::kMaxPoints)
    Fail(where, eng::Concat("expected ", minCount, "..", ObjectTemplate::kMaxPoints, " points"));
  std::vector<glm::vec2> pts;
  pts.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string at = eng::Concat(where, "[", i, "]");
    if (!v[i].is_array() || v[i].size() != 2) Fail(at, "expected 2 numbers");
    pts.emplace_back(Fields::ToNumber(v[i][0], at, xLo, kMax), Fields::ToNumber(v[i][1], at, -kMax, kMax));
  }
  return pts;
}

// Shoelace sum, positive for a counter-clockwise outline. The square (0,0), (1,0), (1,1), (0,1)
// adds 0 + 1 + 1 + 0 and halves to 1; the reverse order gives -1.
float SignedArea(const std::vector<glm::vec2>& p) {
  float a = 0.f;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const glm::vec2 &u = p[i], &w = p[(i + 1) % n];
    a += u.x * w.y - w.x * u.y;
  }
  return a * 0.5f;
}

// True only for a proper crossing, where each segment's ends lie strictly on opposite sides of the
// other. Segments that merely touch, or lie on one line, do not count.
bool SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
  auto cross = [](glm::vec2 o, glm::vec2 p, glm::vec2 q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
  const float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// A mesh builder triangulates the outline by ear clipping, which needs a simple polygon.
bool IsSimplePolygon(const std::vector<glm::vec2>& p) {
  const size_t n = p.size();
  // Compares each pair of edges that share no vertex, hence the start at i + 2. For a four-point
  // outline these are edges 0 and 2, and 1 and 3. The cost is quadratic but bounded by kMaxPoints.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  return true;
}

Shape ReadShape(const Fields& f) {
  const std::string type = f.Text("type");
  for (const auto& s : kShapeNames)
    if (s.text == type) return s.shape;
  Fail(f.At("type"), eng::Concat("unknown part type \"", type, "\""));
}

// The shape is read first because it decides which keys are allowed. The common fields are read
// before Allow runs, so a bad colour is reported ahead of a misspelt key.
ObjectTemplate::Part ReadPart(const Json& j, const std::string& where) {
  Fields f(j, where);
  ObjectTemplate::Part p;
  p.shape = ReadShape(f);
  p.position = f.Vec3("pos", -kMax, kMax, glm::vec3(0.f));
  p.rotation = f.Vec3("rot", -ObjectTemplate::kMaxAngle, ObjectTemplate::kMaxAngle, glm::vec3(0.f));
  p.color = f.Colour("color");
  p.shine = f.Number("shine", 0.f, 1.f, ObjectTemplate::kDefaultShine);
  const int maxSeg = ObjectTemplate::kMaxSegments;
  switch (p.shape) {
    case Shape::Box:
    case Shape::Sphere:
    case Shape::Wedge:
      f.Allow({"type", "pos", "rot", "color", "shine", "size"});
      p.size = f.Vec3("size", kTiny, kMax);
      break;
    case Shape::Cylinder:
    case Shape::Cone:
      f.Allow({"type", "pos", "rot", "color", "shine", "size", "segments"});
      p.size = f.Vec3("size", kTiny, kMax);
      // An absent count is stored as 0, which PolygonRadius treats as a smooth circle.
      p.segments = f.Integer("segments", 3, maxSeg, 0);
      break;
    case Shape::RoundedBox: {
      f.Allow({"type", "pos", "rot", "color", "shine", "size", "radius"});
      p.size = f.Vec3("size", kTiny, kMax);
      // Corners larger than half the shortest side would overlap. A size of (2, 1, 4) allows a
      // radius of 0 to 0.5.
      const float half = std::min({p.size.x, p.size.y, p.size.z}) * 0.5f;
      p.radius = f.Number("radius", 0.f, half);
      break;
    }
    case Shape::Capsule:
      f.Allow({"type", "pos", "rot", "color", "shine", "radius", "height"});
      p.radius = f.Number("radius", kTiny, kMax);
      // The height includes both round caps, so it is at least twice the radius: a radius of 0.3
      // needs 0.6 or more, and exactly 0.6 makes a sphere.
      p.height = f.Number("height", 2.f * p.radius, 2.f * kMax);
      break;
    case Shape::Torus:
      f.Allow({"type", "pos", "rot", "color", "shine", "radius", "tube"});
      p.radius = f.Number("radius", kTiny, kMax);
      // The radius runs to the centre of the tube, so a tube no thicker than that can close the
      // hole to a point but not overlap itself.
      p.tube = f.Number("tube", kTiny, p.radius);
      break;
    case Shape::Lathe: {
      f.Allow({"type", "pos", "rot", "color", "shine", "points", "segments"});
      p.points = ReadPoints(f, "points", 2, 0.f);
      p.segments = f.Integer("segments", 3, maxSeg, 0);
      // The y limits start inverted so that the first point sets both. A profile lying wholly on
      // the axis, or at a single height, is then refused.
      float rMax = 0.f, yLo = kMax, yHi = -kMax;
      for (const auto& q : p.points) {
        rMax = std::max(rMax, q.x);
        yLo = std::min(yLo, q.y);
        yHi = std::max(yHi, q.y);
      }
      if (rMax < kTiny || yHi - yLo < kTiny)
        Fail(f.At("points"), "profile encloses no volume");
      break;
    }
    case Shape::Extrude:
      f.Allow({"type", "pos", "rot", "color", "shine", "points", "depth"});
      p.points = ReadPoints(f, "points", 3, -kMax);
      p.depth = f.Number("depth", kTiny, kMax);
      // Either winding is accepted, hence the absolute value. An even bow-tie such as (0,0),
      // (1,1), (1,0), (0,1) has parts that cancel to 0, so it is reported here and not as a
      // crossing.
      if (std::abs(SignedArea(p.points)) < kTiny) Fail(f.At("points"), "outline encloses no area");
      if (!IsSimplePolygon(p.points)) Fail(f.At("points"), "outline crosses itself");
      break;
  }
  return p;
}

// Follows the same field rules as ReadPart, but colour and shine are unknown fields here and only
// three types exist, so a valid part type such as "cone" fails.
ObjectTemplate::Collider ReadCollider(const Json& j, const std::string& where) {
  Fields f(j, where);
  ObjectTemplate::Collider c;
  const std::string type = f.Text("type");
  c.position = f.Vec3("pos", -kMax, kMax, glm::vec3(0.f));
  c.rotation = f.Vec3("rot", -ObjectTemplate::kMaxAngle, ObjectTemplate::kMaxAngle, glm::vec3(0.f));
  if (type == "box") {
    f.Allow({"type", "pos", "rot", "size"});
    c.shape = ObjectTemplate::ColliderShape::Box;
    c.size = f.Vec3("size", kTiny, kMax);
  } else if (type == "sphere") {
    f.Allow({"type", "pos", "rot", "radius"});
    c.shape = ObjectTemplate::ColliderShape::Sphere;
    c.radius = f.Number("radius", kTiny, kMax);
  } else if (type == "capsule") {
    f.Allow({"type", "pos", "rot", "radius", "height"});
    c.shape = ObjectTemplate::ColliderShape::Capsule;
    c.radius = f.Number("radius", kTiny, kMax);
    c.height = f.Number("height", 2.f * c.radius, 2.f * kMax);
  } else {
    Fail(f.At("type"), eng::Concat("unknown collider type \"", type, "\""));
  }
  return c;
}

// The key must be present and its list must hold 1 to maxCount items. The bare key serves as the
// path because both lists sit at the template root; each item gets a path such as "parts[0]",
// which its own errors extend.
template <class T, class Read>
std::vector<T> ReadList(const Fields& f, const char* key, size_t maxCount, Read read) {
  const Json& v = f.Get(key);
  if (!v.is_array()) Fail(key, "expected a list");
  if (v.empty()) Fail(key, "must not be empty");
  if (v.size() > maxCount) Fail(key, eng::Concat("too many (", v.size(), ", at most ", maxCount, ")"));
  std::vector<T> out;
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) out.push_back(read(v[i], eng::Concat(key, "[", i, "]")));
  return out;
}

ObjectTemplate ReadTemplate(const Json& j) {
  Fields f(j, "");
  f.Allow({"name", "color", "parts", "colliders"});
  ObjectTemplate t;
  t.name = f.Text("name");
  if (t.name.empty() || t.name.size() > ObjectTemplate::kMaxNameLength)
    Fail("name", eng::Concat("must be 1..", ObjectTemplate::kMaxNameLength, " characters"));
  // Unsigned, so that the bytes of non-ASCII UTF-8 text, 0x80 and up, pass; as signed values they
  // could be negative and count as control characters.
  for (unsigned char c : t.name)
    if (c < 0x20 || c == 0x7f) Fail("name", "contains a control character");
  t.displayColor = f.Colour("color");
  t.parts = ReadList<ObjectTemplate::Part>(f, "parts", ObjectTemplate::kMaxParts, ReadPart);
  t.colliders = ReadList<ObjectTemplate::Collider>(f, "colliders", ObjectTemplate::kMaxColliders, ReadCollider);
  return t;
}

// ---- Surface sampling -------------------------------------------------------------------

int Steps(float length, float spacing) {
  // Capped so a hostile spacing cannot ask for billions of points.
  return std::clamp(static_cast<int>(std::ceil(length / std::max(spacing, 1e-3f))), 2, 2000);
}

// Radius scale of a regular n-gon at angle a (vertex 0 on +x, vertices every 2π/n towards
// +z), relative to its circumradius; 1 for a smooth circle.
float PolygonRadius(int segments, float a) {
  if (segments < 3) return 1.f;
  const float step = 2.f * glm::pi<float>() / static_cast<float>(segments);
  // fmod keeps the sign of its argument, so a negative angle is moved up by one step to land in
  // 0..step.
  float local = std::fmod(a, step);
  if (local < 0) local += step;
  // For a square the step is 90 degrees: at a vertex this is cos 45 / cos 45 = 1, and halfway
  // along a side cos 45 / cos 0 = about 0.707.
  return std::cos(step * 0.5f) / std::cos(local - step * 0.5f);
}

// Moves a point and its normal from the part's frame into the object's. Normals may come in at any
// length and leave with length 1; a zero normal becomes straight up rather than a division by
// zero. It holds references, so the part and the output list must outlive it.
struct Emitter {
  const ObjectTemplate::Part& part;
  glm::mat3 rot;
  std::vector<ObjectTemplate::SurfacePoint>& out;
  void operator()(glm::vec3 p, glm::vec3 n) const {
    const float len = glm::length(n);
    out.push_back({part.position + rot * p, len > 0 ? rot * (n / len) : glm::vec3(0, 1, 0)});
  }
};

// Lays a grid over the six faces, both ends included, so points on edges and corners are reported
// once for each face they touch. With half sizes of 1 and a spacing of 1, each side has 2 steps,
// giving 3 x 3 points a face and 54 calls.
void SampleBoxFaces(glm::vec3 half, float spacing, const std::function<void(glm::vec3)>& at) {
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const int nu = Steps(2 * half[u], spacing), nv = Steps(2 * half[v], spacing);
    for (int side = -1; side <= 1; side += 2)
      for (int i = 0; i <= nu; ++i)
        for (int k = 0; k <= nv; ++k) {
          glm::vec3 q;
          q[axis] = side * half[axis];
          q[u] = -half[u] + 2 * half[u] * i / nu;
          q[v] = -half[v] + 2 * half[v] * k / nv;
          at(q);
        }
  }
}

// Points of a solid of revolution given by a (radius, y) polyline; ends off the axis get caps.
void SampleRevolved(const std::vector<glm::vec2>& prof, int segments, float spacing, const Emitter& emit) {
  float rMax = 0.f;
  for (auto& p : prof) rMax = std::max(rMax, p.x);
  // The step count comes from the widest radius, so narrower rings are sampled more densely. The
  // loop stops before na because that angle is 0 again.
  const int na = Steps(2 * glm::pi<float>() * rMax, spacing);
  for (int a = 0; a < na; ++a) {
    const float ang = 2 * glm::pi<float>() * a / na;
    const float k = PolygonRadius(segments, ang);
    const glm::vec3 dir(std::cos(ang), 0, std::sin(ang));
    for (size_t i = 0; i + 1 < prof.size(); ++i) {
      const glm::vec2 p0 = prof[i], p1 = prof[i + 1];
      const glm::vec2 d = p1 - p0;
      const int ns = Steps(glm::length(d), spacing);
      // A vertical edge, d = (0, 1), gives dir itself; an edge running inwards along the top, d =
      // (-1, 0), gives straight up.
      const glm::vec3 n = dir * d.y - glm::vec3(0, 1, 0) * d.x;  // outward for a bottom-to-top profile
      for (int s = 0; s <= ns; ++s) {
        const glm::vec2 q = p0 + d * (static_cast<float>(s) / ns);
        emit(dir * (q.x * k) + glm::vec3(0, q.y, 0), n);
      }
    }
    for (int end = 0; end < 2; ++end) {
      const glm::vec2 e = end == 0 ? prof.front() : prof.back();
      // An end already on the axis, such as a cone's tip, has no open disc to close.
      if (e.x <= 0) continue;
      const int nr = Steps(e.x, spacing);
      for (int r = 1; r <= nr; ++r)
        emit(dir * (e.x * k * r / nr) + glm::vec3(0, e.y, 0), glm::vec3(0, end == 0 ? -1 : 1, 0));
    }
  }
}

// Even-odd test with a ray towards +x. In a unit square, the point (0.5, 0.5) meets only the right
// side, one crossing, so it is inside. Comparing both ends with the same strict test counts a
// shared vertex once and drops horizontal edges, so the division never has a zero divisor.
bool InsidePolygon(const std::vector<glm::vec2>& poly, glm::vec2 q) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 a = poly[i], b = poly[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

// ---- ObjectTemplate ---------------------------------------------------------------------

std::optional<ObjectTemplate> ObjectTemplate::Parse(std::string_view json, std::string* error) {
  // The caller may pass a null error pointer when it needs only the outcome.
  auto fail = [&](const std::string& why) -> std::optional<ObjectTemplate> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (json.size() > kMaxTextBytes) return fail(eng::Concat("file too large (", json.size(), " bytes)"));
  if (!NestingWithin(json, kMaxNesting)) return fail("nested too deeply");
  try {
    const Json j = Json::parse(json.begin(), json.end());
    return ReadTemplate(j);
  } catch (const Bad& b) {
    // Bad does not derive from std::exception, so it needs its own handler. The two JSON types do,
    // and must come before the general handler or it would take them.
    return fail(b.what);
  } catch (const Json::parse_error& e) {
    return fail(eng::Concat("not valid JSON (byte ", e.byte, ")"));
  } catch (const Json::out_of_range&) {
    // The parser throws this for a number too large for a double, such as 1e999, before ToNumber
    // can see it.
    return fail("not a finite number (a value overflows)");
  } catch (const std::exception& e) {
    return fail(eng::Concat("unreadable: ", e.what()));
  }
}

// One bad file costs only itself: it is logged and skipped, and the others still load in the order
// listed. The result can therefore be shorter than the listing, or empty.
std::vector<ObjectTemplate> ObjectTemplate::LoadFolder(std::string_view folder) {
  std::vector<ObjectTemplate> out;
  const auto files = eng::Resources::List(folder, kFileExtension);
  if (files.empty()) eng::Log::Warning(eng::Concat("No object templates in ", folder));
  out.reserve(files.size());
  for (const auto& file : files) {
    const std::string path = eng::Concat(folder, "/", file);
    const auto text = eng::Resources::ReadText(path);
    if (!text) {
      eng::Log::Warning(eng::Concat("Skipping object template ", path, ": cannot read the file"));
      continue;
    }
    std::string why;
    auto t = Parse(*text, &why);
    if (!t) {
      eng::Log::Warning(eng::Concat("Skipping object template ", path, ": ", why));
      continue;
    }
    // Set here because Parse sees only the text and knows no path.
    t->source = path;
    out.push_back(std::move(*t));
  }
  return out;
}

std::vector<ObjectTemplate> ObjectTemplate::LoadPack(std::string_view packName) {
  return LoadFolder(eng::Concat(kPacksFolder, packName));
}

glm::quat ObjectTemplate::Rotation(const glm::vec3& eulerDegrees) { return eng::EulerToQuat(eulerDegrees); }

// Appends to out without clearing it, so several parts can share one list. Points may repeat where
// faces or rings meet.
void ObjectTemplate::SampleSurface(const Part& part, float spacing, std::vector<SurfacePoint>& out) {
  const Emitter emit{part, glm::mat3_cast(Rotation(part.rotation)), out};
  const float pi = glm::pi<float>();
  const glm::vec3 half = part.size * 0.5f;
  switch (part.shape) {
    case Shape::Box:
      // The normal is found from the position: each axis on which the point touches a face adds
      // its direction. A corner collects three, which Emitter scales to about 0.577 each; the
      // tolerance absorbs rounding in the grid.
      SampleBoxFaces(half, spacing, [&](glm::vec3 q) {
        glm::vec3 n(0.f);
        for (int a = 0; a < 3; ++a)
          if (std::abs(std::abs(q[a]) - half[a]) < 1e-6f) n[a] = q[a] > 0 ? 1.f : -1.f;
        emit(q, n);
      });
      break;
    case Shape::RoundedBox: {
      // The outer box's surface pushed onto the rounded one: clamp into the inner box, then
      // step out by the corner radius.
      const glm::vec3 inner = glm::max(half - part.radius, glm::vec3(0.f));
      // With half sizes of 1 and a radius of 0.25, the inner box reaches 0.75. The corner (1, 1,
      // 1) clamps to 0.75 on each axis and steps out by 0.25 x 0.577, ending near 0.894.
      SampleBoxFaces(half, spacing, [&](glm::vec3 q) {
        const glm::vec3 c = glm::clamp(q, -inner, inner);
        glm::vec3 n = q - c;
        const float len = glm::length(n);
        n = len > 0 ? n / len : glm::vec3(0, 1, 0);
        emit(c + n * part.radius, n);
      });
      break;
    }
    case Shape::Sphere: {
      // The three sizes may differ, giving an ellipsoid; the largest sets the step counts for both
      // angles.
      const float rMax = std::max({half.x, half.y, half.z});
      const int nt = Steps(pi * rMax, spacing), np = Steps(2 * pi * rMax, spacing);
      for (int i = 0; i <= nt; ++i) {
        const float t = pi * i / nt;
        for (int k = 0; k < np; ++k) {
          const float ph = 2 * pi * k / np;
          const glm::vec3 d(std::sin(t) * std::cos(ph), std::cos(t), std::sin(t) * std::sin(ph));
          // Dividing by the half sizes tilts the normal to stand square on a stretched surface;
          // using d alone would be right only for a true sphere. The small floor keeps the
          // division finite.
          emit(d * half, d / glm::max(half, glm::vec3(1e-6f)));
        }
      }
      break;
    }
    case Shape::Capsule: {
      // hc is half the straight section. A radius of 0.5 and a height of 3 give 1.5 - 0.5 = 1, so
      // the profile runs from y = -1.5 to 1.5.
      const float r = part.radius, hc = std::max(0.f, part.height * 0.5f - r);
      std::vector<glm::vec2> prof;
      const int nq = 12;
      for (int i = 0; i <= nq; ++i) {  // bottom cap, side, top cap as one profile
        const float a = -pi / 2 + (pi / 2) * i / nq;
        prof.emplace_back(r * std::cos(a), -hc + r * std::sin(a));
      }
      // This arc starts at (r, hc), and the step to it from the first arc's last point, (r, -hc),
      // forms the straight side.
      for (int i = 0; i <= nq; ++i) {
        const float a = (pi / 2) * i / nq;
        prof.emplace_back(r * std::cos(a), hc + r * std::sin(a));
      }
      SampleRevolved(prof, 0, spacing, emit);
      break;
    }
    case Shape::Cylinder:
    case Shape::Cone: {
      // A unit shape scaled afterwards, so elliptic cross-sections work too.
      const float top = part.shape == Shape::Cone ? 0.f : 1.f;
      const std::vector<glm::vec2> prof = {{1.f, -1.f}, {top, 1.f}};
      std::vector<SurfacePoint> unit;
      Part unitPart;  // identity frame; the real transform is applied below
      const glm::vec3 h = glm::max(half, glm::vec3(1e-6f));
      // The spacing is scaled down with the shape: half sizes of (2, 1, 0.5) and a spacing of 0.1
      // sample the unit shape at 0.05, which is 0.1 again once stretched by 2.
      SampleRevolved(prof, part.segments, spacing / std::max({h.x, h.y, h.z}), Emitter{unitPart, glm::mat3(1.f), unit});
      // Positions are multiplied by the scale but normals divided by it, which keeps them square
      // to the stretched surface. Emitter restores their length.
      for (const auto& u : unit) emit(u.position * h, u.normal / h);
      break;
    }
    case Shape::Torus: {
      const float R = part.radius, r = part.tube;
      // Steps around the ring are counted on its outer edge, R + r, where points lie furthest
      // apart. Both loops leave out the last step, which would repeat the first.
      const int nu = Steps(2 * pi * (R + r), spacing), nv = Steps(2 * pi * r, spacing);
      for (int i = 0; i < nu; ++i) {
        const float u = 2 * pi * i / nu;
        const glm::vec3 dir(std::cos(u), 0, std::sin(u));
        for (int k = 0; k < nv; ++k) {
          const float v = 2 * pi * k / nv;
          const glm::vec3 n = dir * std::cos(v) + glm::vec3(0, std::sin(v), 0);
          emit(dir * R + n * r, n);
        }
      }
      break;
    }
    case Shape::Wedge: {
      // Cross-section in the yz plane: (−z,−y), (+z,−y), (−z,+y); extruded along x.
      const std::vector<glm::vec2> tri = {{-half.z, -half.y}, {half.z, -half.y}, {-half.z, half.y}};
      const int nx = Steps(part.size.x, spacing);
      for (size_t e = 0; e < 3; ++e) {
        const glm::vec2 a = tri[e], b = tri[(e + 1) % 3], d = b - a;
        // For the slope, d = (-size.z, size.y), so the normal is (0, size.z, size.y), pointing up
        // and towards +z. The base edge gives straight down.
        const glm::vec3 n(0, -d.x, d.y);  // outward for this winding in (z, y)
        const int ns = Steps(glm::length(d), spacing);
        for (int s = 0; s <= ns; ++s)
          for (int i = 0; i <= nx; ++i) {
            const glm::vec2 q = a + d * (static_cast<float>(s) / ns);
            emit({-half.x + part.size.x * i / nx, q.y, q.x}, n);
          }
      }
      const int nz = Steps(part.size.z, spacing), ny = Steps(part.size.y, spacing);
      for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i <= nz; ++i)
          for (int k = 0; k <= ny; ++k) {
            const float z = -half.z + part.size.z * i / nz, y = -half.y + part.size.y * k / ny;
            // Keeps the grid points on or below the slope: halfway along both sides, 0.5 + 0.5 =
            // 1, is kept, while 0.75 + 0.5 is dropped. The tolerance saves points that rounding
            // puts just past the slope.
            if ((z + half.z) / part.size.z + (y + half.y) / part.size.y <= 1.f + 1e-5f)
              emit({side * half.x, y, z}, {static_cast<float>(side), 0, 0});
          }
      break;
    }
    case Shape::Lathe:
      // The points are used in the order given; normals and caps face outwards when the profile
      // runs from bottom to top.
      SampleRevolved(part.points, part.segments, spacing, emit);
      break;
    case Shape::Extrude: {
      const auto& poly = part.points;
      const float hz = part.depth * 0.5f;
      // The outline may wind either way, so the sign turns the wall normals outwards. The bottom
      // edge of a counter-clockwise square, d = (1, 0), gives (0, -1, 0); clockwise order reverses
      // d and this sign undoes it.
      const float orient = SignedArea(poly) > 0 ? 1.f : -1.f;
      const int nz = Steps(part.depth, spacing);
      glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
      for (size_t e = 0; e < poly.size(); ++e) {
        const glm::vec2 a = poly[e], b = poly[(e + 1) % poly.size()], d = b - a;
        // Taking only the start of each edge is enough, because every vertex starts exactly one
        // edge.
        lo = glm::min(lo, a);
        hi = glm::max(hi, a);
        const glm::vec3 n = glm::vec3(d.y, -d.x, 0) * orient;
        const int ns = Steps(glm::length(d), spacing);
        for (int s = 0; s <= ns; ++s)
          for (int k = 0; k <= nz; ++k) {
            const glm::vec2 q = a + d * (static_cast<float>(s) / ns);
            emit({q.x, q.y, -hz + part.depth * k / nz}, n);
          }
      }
      // The front and back faces share one grid over the outline's bounding rectangle, and points
      // outside the outline are dropped. The rims do not depend on that test, since the walls
      // above include both ends of the depth.
      const int nx = Steps(hi.x - lo.x, spacing), ny = Steps(hi.y - lo.y, spacing);
      for (int i = 0; i <= nx; ++i)
        for (int k = 0; k <= ny; ++k) {
          const glm::vec2 q(lo.x + (hi.x - lo.x) * i / nx, lo.y + (hi.y - lo.y) * k / ny);
          if (!InsidePolygon(poly, q)) continue;
          emit({q.x, q.y, -hz}, {0, 0, -1});
          emit({q.x, q.y, hz}, {0, 0, 1});
        }
      break;
    }
  }
}

// The box encloses the sampled points, in object space, so on curved parts it can fall slightly
// inside the true surface. A smaller spacing tightens it at the cost of more points.
ObjectTemplate::Box ObjectTemplate::Bounds(float spacing) const {
  std::vector<SurfacePoint> pts;
  Box b;
  b.min = glm::vec3(std::numeric_limits<float>::max());
  // Starts inverted, so the first point sets both corners.
  b.max = -b.min;
  for (const auto& p : parts) {
    pts.clear();
    SampleSurface(p, spacing, pts);
    for (const auto& s : pts) {
      b.min = glm::min(b.min, s.position);
      b.max = glm::max(b.max, s.position);
    }
  }
  // Without parts the inverted start values would remain, so an empty template gets a zero box at
  // the origin.
  if (parts.empty()) b.min = b.max = glm::vec3(0.f);
  return b;
}

}  // namespace tt
