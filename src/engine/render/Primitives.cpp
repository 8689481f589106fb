/*
 * Builds triangle meshes for simple solids and hands out one shared copy per distinct parameter
 * set. Shape calls bring sizes and counts into range, make a text key from the parameters and pass
 * it with a builder to Cached, which runs the builder only when the key is new. Curved surfaces go
 * through Grid, directly or as rings from Revolve, while Quad, Disc and Triangulate supply flat
 * parts. The map behind C() is the shared state, and ClearCache or a StaticState reset empties it.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/render/MeshLod.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Cache {
  std::unordered_map<std::string, MeshPtr> meshes;
  void Reset() { meshes.clear(); }
};
// A function-local static is created on first use, so the map is ready whatever order static
// initialisers run in.
Cache& C() {
  static Cache c;
  return c;
}
const bool registered = StaticState::Register([] { C().Reset(); });

// The key must hold every parameter that affects the shape, since a hit returns the stored mesh
// without calling build. Builders may capture locals by reference because they run before this
// returns.
template <class Build>
MeshPtr Cached(const std::string& key, Build&& build) {
  (void)registered;
  auto& meshes = C().meshes;
  if (auto it = meshes.find(key); it != meshes.end()) return it->second;
  auto mesh = std::make_shared<MeshData>();
  build(*mesh);
  mesh->Finish();
  // Stored only once built and finished, and as a pointer to const, since later callers share this
  // same object.
  MeshPtr shared = mesh;
  meshes.emplace(key, shared);
  return shared;
}

// As Cached, and builds the same shape with fewer segments (`coarse`, uncached) as the
// mesh's shadow stand-in.
template <class Build, class Coarse>
MeshPtr Cached(const std::string& key, Build&& build, Coarse&& coarse) {
  const size_t before = C().meshes.size();
  MeshPtr mesh = Cached(key, std::forward<Build>(build));
  if (C().meshes.size() != before) {
    auto proxy = std::make_shared<MeshData>();
    coarse(*proxy);
    proxy->Finish();
    if (proxy->triangleCount() < mesh->triangleCount()) MeshLod::SetShadowProxy(*mesh, proxy);
  }
  return mesh;
}

// Segments of a shadow stand-in: about two thirds, never below `least`.
int Coarse(int segments, int least) { return std::min(segments, std::max(least, (segments * 2 + 2) / 3)); }

int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
// Zero, negative, infinite and NaN sizes all become 1e-5, which is still above the 1e-6 distance
// at which BuildLathe merges points.
float Positive(float v) { return std::isfinite(v) && v > 1e-5f ? v : 1e-5f; }

// A (segU + 1) x (segV + 1) vertex grid from a surface function; quads between neighbours.
template <class Fn>
void Grid(MeshData& m, int segU, int segV, Fn&& surface) {
  // Indices start at the current vertex count because a mesh may take several grids: RoundedBox
  // adds six.
  const auto base = static_cast<uint32_t>(m.vertices().size());
  for (int j = 0; j <= segV; ++j)
    for (int i = 0; i <= segU; ++i) {
      glm::vec3 p, n;
      // u and v include both 0 and 1, so a surface that closes on itself gets its seam vertices
      // twice.
      surface(static_cast<float>(i) / segU, static_cast<float>(j) / segV, p, n);
      m.AddVertex(p, n);
    }
  const auto row = static_cast<uint32_t>(segU + 1);
  for (int j = 0; j < segV; ++j)
    for (int i = 0; i < segU; ++i) {
      // With segU = 2 a row has 3 vertices, so cell i = 1, j = 1 starts at base + 4 and its other
      // corners are base + 5, 8 and 7.
      const uint32_t a = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      m.AddTriangle(a, a + 1, a + row + 1);
      m.AddTriangle(a, a + row + 1, a + row);
    }
}

void Quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  // The other corners are addressed as i + 1 to i + 3, so the four vertices must be added one
  // after another.
  const uint32_t i = m.AddVertex(a, n);
  m.AddVertex(b, n);
  m.AddVertex(c, n);
  m.AddVertex(d, n);
  m.AddTriangle(i, i + 1, i + 2);
  m.AddTriangle(i, i + 2, i + 3);
}

// Each face gets its own four corners, 24 in all, so that normals stay flat and edges hard.
void BuildBox(MeshData& m, glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.f, 1.f}) {
      const int i = (axis + 1) % 3, j = (axis + 2) % 3;
      glm::vec3 n(0.f);
      n[axis] = s;
      glm::vec3 corner[4];
      // The signs walk around the face's outline, so Quad's split from corner 0 to corner 2 is a
      // true diagonal.
      const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        corner[k][axis] = s * h[axis];
        corner[k][i] = us[k] * h[i];
        corner[k][j] = vs[k] * h[j];
      }
      Quad(m, corner[0], corner[1], corner[2], corner[3], n);
    }
}

// One ring of a surface of revolution: a profile point and its normal in (radius, y).
struct Ring {
  glm::vec2 p, n;
};

void Revolve(MeshData& m, const std::vector<Ring>& rings, int segments) {
  if (rings.size() < 2) return;
  Grid(m, segments, static_cast<int>(rings.size()) - 1, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
    // Turns the fraction from Grid back into a ring index; rounding absorbs float error. With 6
    // rings, row 2 arrives as v = 0.4 and 0.4 * 5 gives 2.
    const size_t k = static_cast<size_t>(std::lround(v * static_cast<float>(rings.size() - 1)));
    const float t = u * 2.f * kPi;
    const float c = std::cos(t), s = std::sin(t);
    p = {rings[k].p.x * c, rings[k].p.y, rings[k].p.x * s};
    n = {rings[k].n.x * c, rings[k].n.y, rings[k].n.x * s};
  });
}

void Disc(MeshData& m, float radius, float y, float ny, int segments) {
  const glm::vec3 n(0, ny, 0);
  const uint32_t centre = m.AddVertex({0, y, 0}, n);
  // The rim repeats its first point at i = segments, which the last triangle needs for its index
  // centre + 2 + i.
  for (int i = 0; i <= segments; ++i) {
    const float t = 2.f * kPi * static_cast<float>(i) / segments;
    m.AddVertex({radius * std::cos(t), y, radius * std::sin(t)}, n);
  }
  for (int i = 0; i < segments; ++i)
    m.AddTriangle(centre, centre + 1 + static_cast<uint32_t>(i), centre + 2 + static_cast<uint32_t>(i));
}

// Profile (radius, y) running upwards; smooth where neighbouring segments bend less than
// about 50 degrees, a hard edge (doubled ring) elsewhere.
void BuildLathe(MeshData& m, std::vector<glm::vec2> profile, int segments) {
  for (auto& p : profile) p.x = std::max(0.f, p.x);
  // A zero-length segment has no direction to take a normal from, so near-equal neighbours are
  // merged first. Radii are clamped before this, so points that land together on the axis merge
  // too.
  profile.erase(std::unique(profile.begin(), profile.end(),
                            [](glm::vec2 a, glm::vec2 b) { return glm::length(a - b) < 1e-6f; }),
                profile.end());
  if (profile.size() < 2) return;
  // The normal (d.y, -d.x) used below faces away from the axis when the profile climbs: direction
  // (0, 1) gives (1, 0).
  if (profile.back().y < profile.front().y) std::reverse(profile.begin(), profile.end());
  const size_t count = profile.size();
  std::vector<glm::vec2> segNormals(count - 1);
  for (size_t i = 0; i + 1 < count; ++i) {
    const glm::vec2 d = profile[i + 1] - profile[i];
    segNormals[i] = glm::normalize(glm::vec2(d.y, -d.x));
  }
  const float smoothCos = std::cos(50.f * kPi / 180.f);
  std::vector<Ring> rings;
  rings.push_back({profile[0], segNormals[0]});
  for (size_t i = 1; i + 1 < count; ++i) {
    const glm::vec2 a = segNormals[i - 1], b = segNormals[i];
    // The dot product of two unit normals is the cosine of the bend. A cylinder's profile turns 90
    // degrees at both rims, so each rim gets two rings and its four points make six.
    if (glm::dot(a, b) >= smoothCos) {
      rings.push_back({profile[i], glm::normalize(a + b)});
    } else {
      rings.push_back({profile[i], a});
      rings.push_back({profile[i], b});
    }
  }
  rings.push_back({profile[count - 1], segNormals[count - 2]});
  Revolve(m, rings, segments);
  // Relies on the reversal above: the front point is the lower end and its cap faces down, the
  // back point is the upper end.
  if (profile.front().x > 1e-5f) Disc(m, profile.front().x, profile.front().y, -1.f, segments);
  if (profile.back().x > 1e-5f) Disc(m, profile.back().x, profile.back().y, 1.f, segments);
}

// Shoelace sum, positive for counter-clockwise and negative for clockwise order. The unit square
// taken counter-clockwise gives 1.
float SignedArea(const std::vector<glm::vec2>& poly) {
  float a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return 0.5f * a;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a vertex that merely
// touches an ear also blocks it.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
  const float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; triangles as index triples.
std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& poly) {
  std::vector<uint32_t> out, left(poly.size());
  for (size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<uint32_t>(i);
  auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
  size_t guard = 0;
  // Each pass cuts off one corner or leaves the loop, so n points need at most n - 3 passes; guard
  // is a hard upper limit.
  while (left.size() > 3 && guard++ < poly.size() * poly.size()) {
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      const uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      const glm::vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      // Straight corners are skipped as well, since their triangle would have no area.
      if (cross(b - a, c - b) <= 0) continue;  // reflex corner
      bool empty = true;
      for (uint32_t k : left)
        if (k != ia && k != ib && k != ic && InTriangle(poly[k], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      // The ear's tip leaves the list and its neighbours become adjacent. For a square 0, 1, 2, 3
      // the first ear is 3, 0, 1, which leaves 1, 2, 3.
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: finish as a fan below
  }
  // After normal clipping three points are left and this adds the last triangle, for n - 2 in
  // total.
  for (size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {left[0], left[i], left[i + 1]});
  return out;
}

void BuildExtrude(MeshData& m, std::vector<glm::vec2> poly, float depth) {
  // Repeated points, including a closing copy of the first, would give zero-length edges without a
  // usable normal.
  poly.erase(std::unique(poly.begin(), poly.end(), [](glm::vec2 a, glm::vec2 b) { return glm::length(a - b) < 1e-6f; }),
             poly.end());
  while (poly.size() > 1 && glm::length(poly.front() - poly.back()) < 1e-6f) poly.pop_back();
  if (poly.size() < 3) return;
  // Triangulate and the outward edge normals both need counter-clockwise order: a bottom edge
  // running along (1, 0) gets the normal (0, -1).
  if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  const float hz = depth * 0.5f;
  const std::vector<uint32_t> tris = Triangulate(poly);
  for (float s : {-1.f, 1.f}) {
    // Both caps reuse one triangulation, shifted to where each cap's own vertices begin.
    const auto base = static_cast<uint32_t>(m.vertices().size());
    for (glm::vec2 p : poly) m.AddVertex({p.x, p.y, s * hz}, {0, 0, s});
    for (size_t t = 0; t + 2 < tris.size(); t += 3) m.AddTriangle(base + tris[t], base + tris[t + 1], base + tris[t + 2]);
  }
  const size_t n = poly.size();
  std::vector<glm::vec2> edgeNormals(n);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 d = poly[(i + 1) % n] - poly[i];
    edgeNormals[i] = glm::normalize(glm::vec2(d.y, -d.x));
  }
  const float smoothCos = std::cos(40.f * kPi / 180.f);
  // Corner k lies between edges k - 1 and k. Up to a turn of 40 degrees both walls share the
  // averaged normal; beyond that each keeps its own. A regular 12-gon turns 30 degrees and shades
  // round, a hexagon turns 60 and stays faceted.
  auto cornerNormal = [&](size_t corner, size_t edge) {
    const glm::vec2 a = edgeNormals[(corner + n - 1) % n], b = edgeNormals[corner];
    return glm::dot(a, b) >= smoothCos ? glm::normalize(a + b) : edgeNormals[edge];
  };
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const glm::vec2 ni = cornerNormal(i, i), nj = cornerNormal(j, i);
    const uint32_t v = m.AddVertex({poly[i].x, poly[i].y, -hz}, {ni, 0});
    m.AddVertex({poly[j].x, poly[j].y, -hz}, {nj, 0});
    m.AddVertex({poly[j].x, poly[j].y, hz}, {nj, 0});
    m.AddVertex({poly[i].x, poly[i].y, hz}, {ni, 0});
    m.AddTriangle(v, v + 1, v + 2);
    m.AddTriangle(v, v + 2, v + 3);
  }
}

}  // namespace

MeshPtr Primitives::Box(const glm::vec3& size) {
  const glm::vec3 s(Positive(size.x), Positive(size.y), Positive(size.z));
  return Cached(Concat("box ", s.x, ' ', s.y, ' ', s.z), [&](MeshData& m) { BuildBox(m, s); });
}

MeshPtr Primitives::RoundedBox(const glm::vec3& size, float radius, int segments) {
  const glm::vec3 s(Positive(size.x), Positive(size.y), Positive(size.z));
  const float r = std::min(std::isfinite(radius) ? radius : 0.f, 0.5f * std::min({s.x, s.y, s.z}));
  // A zero, negative or non-finite radius ends up here and shares the plain box's cache entry.
  if (r <= 1e-4f) return Box(s);
  const int seg = Clamp(segments, 1, 16);
  const auto build = [s, r](int steps) {
    return [s, r, steps](MeshData& m) {
      const glm::vec3 h = s * 0.5f, inner = h - r;
      // Grid coordinates along an axis: the rounded bands are spaced by equal angles.
      auto axisValues = [&](float e) {
        std::vector<float> v;
        // Angles from 0 to 45 degrees become offsets from e - r out to e. With steps = 2 they are
        // 0, 0.41 r and r, which makes six values and five cells per axis; the middle cell spans
        // the flat part.
        for (int t = steps; t >= 0; --t) v.push_back(-(e - r) - r * std::tan(0.25f * kPi * t / steps));
        for (int t = 0; t <= steps; ++t) v.push_back((e - r) + r * std::tan(0.25f * kPi * t / steps));
        return v;
      };
      for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
          const int i = (axis + 1) % 3, j = (axis + 2) % 3;
          const std::vector<float> ui = axisValues(h[i]), vj = axisValues(h[j]);
          const int nu = static_cast<int>(ui.size()) - 1, nv = static_cast<int>(vj.size()) - 1;
          Grid(m, nu, nv, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
            glm::vec3 q;
            q[axis] = sign * h[axis];
            q[i] = ui[static_cast<size_t>(std::lround(u * nu))];
            q[j] = vj[static_cast<size_t>(std::lround(v * nv))];
            // q lies on the sharp box and c is the nearest point of the box shrunk by r. They
            // differ by at least r along the face's axis, so the difference can be normalised, and
            // going r outwards from c rounds the edges while flat parts stay in place.
            const glm::vec3 c = glm::clamp(q, -inner, inner);
            n = glm::normalize(q - c);
            p = c + n * r;
          });
        }
    };
  };
  // The key holds the clamped count, so asking for 16 or 40 segments gives the same mesh.
  return Cached(Concat("rbox ", s.x, ' ', s.y, ' ', s.z, ' ', r, ' ', seg), build(seg), build(std::max(1, seg / 2)));
}

MeshPtr Primitives::Sphere(float radius, int segments, int rings) {
  const float r = Positive(radius);
  const int su = Clamp(segments, 3, 128), sv = Clamp(rings, 2, 64);
  const auto build = [r](int u, int v) {
    return [r, u, v](MeshData& m) {
      Grid(m, u, v, [&](float fu, float fv, glm::vec3& p, glm::vec3& n) {
        const float t = fu * 2.f * kPi, f = fv * kPi;
        n = {std::sin(f) * std::cos(t), -std::cos(f), std::sin(f) * std::sin(t)};
        p = n * r;
      });
    };
  };
  return Cached(Concat("sphere ", r, ' ', su, ' ', sv), build(su, sv), build(Coarse(su, 6), Coarse(sv, 4)));
}

MeshPtr Primitives::Capsule(float radius, float height, int segments, int capRings) {
  const float r = Positive(radius);
  // Keeps `half` in the builder from going negative, so the caps cannot overlap. Radius 0.5 with
  // height 0.5 becomes height 1, a sphere.
  const float h = std::max(Positive(height), 2.f * r);
  const int su = Clamp(segments, 3, 128), cr = Clamp(capRings, 1, 32);
  const auto build = [r, h](int segs, int caps) {
    return [r, h, segs, caps](MeshData& m) {
      std::vector<Ring> rings;
      const float half = 0.5f * h - r;
      for (int k = 0; k <= caps; ++k) {
        const float a = -0.5f * kPi + 0.5f * kPi * k / caps;
        rings.push_back({{r * std::cos(a), -half + r * std::sin(a)}, {std::cos(a), std::sin(a)}});
      }
      // This arc starts at the angle where the lower one ended, only higher up, so the band
      // between those two rings is the straight wall.
      for (int k = 0; k <= caps; ++k) {
        const float a = 0.5f * kPi * k / caps;
        rings.push_back({{r * std::cos(a), half + r * std::sin(a)}, {std::cos(a), std::sin(a)}});
      }
      Revolve(m, rings, segs);
    };
  };
  return Cached(Concat("capsule ", r, ' ', h, ' ', su, ' ', cr), build(su, cr), build(Coarse(su, 6), Coarse(cr, 2)));
}

MeshPtr Primitives::Cylinder(float radius, float height, int segments) {
  const float r = Positive(radius), h = Positive(height);
  const int su = Clamp(segments, 3, 128);
  const auto build = [r, h](int segs) {
    return [r, h, segs](MeshData& m) {
      BuildLathe(m, {{0, -0.5f * h}, {r, -0.5f * h}, {r, 0.5f * h}, {0, 0.5f * h}}, segs);
    };
  };
  return Cached(Concat("cylinder ", r, ' ', h, ' ', su), build(su), build(Coarse(su, 6)));
}

MeshPtr Primitives::Cone(float radius, float height, int segments) {
  const float r = Positive(radius), h = Positive(height);
  const int su = Clamp(segments, 3, 128);
  const auto build = [r, h](int segs) {
    return [r, h, segs](MeshData& m) { BuildLathe(m, {{0, -0.5f * h}, {r, -0.5f * h}, {0, 0.5f * h}}, segs); };
  };
  return Cached(Concat("cone ", r, ' ', h, ' ', su), build(su), build(Coarse(su, 6)));
}

MeshPtr Primitives::Torus(float majorRadius, float minorRadius, int segments, int sides) {
  const float big = Positive(majorRadius), small = Positive(minorRadius);
  const int su = Clamp(segments, 3, 128), sv = Clamp(sides, 3, 64);
  const auto build = [big, small](int u, int v) {
    return [big, small, u, v](MeshData& m) {
      Grid(m, u, v, [&](float fu, float fv, glm::vec3& p, glm::vec3& n) {
        const float t = fu * 2.f * kPi, f = fv * 2.f * kPi;
        n = {std::cos(f) * std::cos(t), std::sin(f), std::cos(f) * std::sin(t)};
        // Steps from the tube's centre line along the normal: with radii 1 and 0.25 the outermost
        // point at t = 0 has x = 1.25.
        p = glm::vec3(big * std::cos(t), 0.f, big * std::sin(t)) + n * small;
      });
    };
  };
  // The stand-in keeps the tube's sides (its silhouette from above) and cuts the segments.
  return Cached(Concat("torus ", big, ' ', small, ' ', su, ' ', sv), build(su, sv), build(Coarse(su, 6), sv));
}

MeshPtr Primitives::Wedge(const glm::vec3& size) {
  const glm::vec3 s(Positive(size.x), Positive(size.y), Positive(size.z));
  return Cached(Concat("wedge ", s.x, ' ', s.y, ' ', s.z), [&](MeshData& m) {
    const glm::vec3 h = s * 0.5f;
    const glm::vec3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z), fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z);
    const glm::vec3 tl(-h.x, h.y, -h.z), tr(h.x, h.y, -h.z);
    Quad(m, bl, br, fr, fl, {0, -1, 0});
    Quad(m, bl, br, tr, tl, {0, 0, -1});
    // The slope runs along (0, -s.y, s.z); this vector is perpendicular to it and points up and
    // forward.
    Quad(m, tl, tr, fr, fl, glm::normalize(glm::vec3(0, s.z, s.y)));
    for (float sx : {-1.f, 1.f}) {
      const glm::vec3 n(sx, 0, 0);
      const uint32_t i = m.AddVertex({sx * h.x, -h.y, -h.z}, n);
      m.AddVertex({sx * h.x, -h.y, h.z}, n);
      m.AddVertex({sx * h.x, h.y, -h.z}, n);
      m.AddTriangle(i, i + 1, i + 2);
    }
  });
}

MeshPtr Primitives::Lathe(const std::vector<glm::vec2>& profile, int segments) {
  const int su = Clamp(segments, 3, 128);
  std::string key = Concat("lathe ", su);
  // Points enter the key as given, before BuildLathe tidies them, so the same profile listed
  // top-down gets an entry of its own.
  for (glm::vec2 p : profile) key += Concat(' ', p.x, ',', p.y);
  return Cached(key, [&](MeshData& m) { BuildLathe(m, profile, su); },
                [&](MeshData& m) { BuildLathe(m, profile, Coarse(su, 6)); });
}

MeshPtr Primitives::Extrude(const std::vector<glm::vec2>& outline, float depth) {
  const float d = Positive(depth);
  std::string key = Concat("extrude ", d);
  for (glm::vec2 p : outline) key += Concat(' ', p.x, ',', p.y);
  // For an outline with fewer than three points left after merging, BuildExtrude adds nothing, and
  // the result is cached like any other.
  return Cached(key, [&](MeshData& m) { BuildExtrude(m, outline, d); });
}

size_t Primitives::CacheSize() { return C().meshes.size(); }
void Primitives::ClearCache() {
  // Meshes still held by callers live on through their shared pointers; a later request for the
  // same shape builds a new object.
  C().Reset();
  MeshLod::Clear();
}

}  // namespace eng
