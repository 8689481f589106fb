#pragma once
// ObjectTemplate: one catalogue object as read from a pack file — a toy built from coloured
// primitive parts, plus a few cheap collision shapes for physics. Packs are resource folders
// "Packs/PackNN" of JSON files; file names sort into the load order ("00_apple.json"), and
// that order decides which kind number a template gets, so it must never depend on the disk.
//
//   std::string err;
//   auto t = tt::ObjectTemplate::Parse(text, &err);          // nullopt + one-line err if bad
//   auto pack = tt::ObjectTemplate::LoadPack("Pack00");      // bad files skipped with a warning
//   for (auto& part : pack[0].parts) { /* build or fetch the shared mesh for part */ }
//
// Model space: y up, left-handed (+x right, +z forward), units are "model units". A shipped
// template fits a 1 × 1 × 1 box: its largest bounding extent is 1 and its bounding box is
// centred on the origin; its authored pose is the one it rests in on a table. See
// docs/catalogue.md for the file format and every shape's parameters.
//
// What this does not do: it builds no meshes and no physics shapes (the renderer and the
// physics layer turn parts and colliders into shared meshes and compound shapes), and it keeps
// no cache — the catalogue loads each pack once and shares what it builds.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tt {

class ObjectTemplate {
 public:
  // The primitive meshes a part may be. Sizes below are full extents in the part's own
  // frame (before its rotation), in model units.
  enum class Shape {
    Box,         // size: x, y, z
    RoundedBox,  // size, radius: corner radius (≤ half the smallest size)
    Sphere,      // size: diameters along x, y, z (an ellipsoid when they differ)
    Capsule,     // radius, height: total height along local y, caps included (≥ 2 × radius)
    Cylinder,    // size: x and z diameters, y height; optional segments (6 = hexagonal prism)
    Cone,        // size as Cylinder; base at −y/2, apex at +y/2; segments 4 = pyramid
    Torus,       // radius: ring radius to the tube centre, tube: tube radius; ring in the xz plane
    Wedge,       // size; a ramp: full bottom (−y) and back (−z) faces, sloping down towards +z
    Lathe,       // points: (radius ≥ 0, y) profile revolved about local y — up the outside wall,
                 // down any inside wall (a cup); open ends off the axis get flat caps; segments
    Extrude,     // points: (x, y) outline, a simple polygon; depth along z, centred on z = 0
  };
  enum class ColliderShape { Box, Sphere, Capsule };

  struct Part {
    Shape shape = Shape::Box;
    glm::vec3 size{0.f};
    float radius = 0.f;
    float height = 0.f;
    float tube = 0.f;
    float depth = 0.f;
    int segments = 0;  // 0: the renderer's smooth default; otherwise facets around the axis
    std::vector<glm::vec2> points;
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};  // Euler degrees, applied z, then x, then y (as eng::Transform)
    glm::vec3 color{1.f};     // sRGB, 0..1
    float shine = kDefaultShine;  // specular amount, 0 (matte) .. 1 (glossy)
  };

  // A collision hint in model space. Box: size (full extents); Sphere: radius; Capsule:
  // radius and total height along its local y.
  struct Collider {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 size{0.f};
    float radius = 0.f;
    float height = 0.f;
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};
  };

  struct Box {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Centre() const { return (min + max) * 0.5f; }
  };

  // A point on a part's surface with its outward normal, in model space.
  struct SurfacePoint {
    glm::vec3 position;
    glm::vec3 normal;
  };

  // Limits a file must keep to. They bound the work one file can cause (a pack is data that
  // may come from a download one day) and catch authoring slips such as a size in centimetres.
  static constexpr size_t kMaxParts = 48;
  static constexpr size_t kMaxColliders = 8;
  static constexpr size_t kMaxPoints = 64;
  static constexpr size_t kMaxNameLength = 48;
  static constexpr int kMaxSegments = 64;
  static constexpr float kMaxCoordinate = 4.f;  // |position|, sizes, radii, profile points
  static constexpr float kMaxAngle = 720.f;     // |Euler angle|, degrees
  static constexpr float kDefaultShine = 0.3f;

  // Resource folder prefix of the packs, and the base pack's name.
  static constexpr std::string_view kPacksFolder = "Packs/";
  static constexpr std::string_view kBasePack = "Pack00";
  static constexpr std::string_view kFileExtension = ".json";

  std::string name;
  std::string source;  // resource path it was loaded from; empty for Parse
  glm::vec3 displayColor{1.f};  // sRGB, for UI (pack showcase, collected row)
  std::vector<Part> parts;
  std::vector<Collider> colliders;

  // Reads and checks one template. Never throws; on failure returns nullopt and, when error
  // is given, a one-line reason naming the field ("parts[2].size: expected 3 numbers").
  static std::optional<ObjectTemplate> Parse(std::string_view json, std::string* error);

  // Every template of a resource folder ("Packs/Pack03"), in sorted file-name order. A file
  // that is missing, unreadable or malformed is skipped with a warning naming it.
  static std::vector<ObjectTemplate> LoadFolder(std::string_view folder);
  // LoadFolder(kPacksFolder + packName).
  static std::vector<ObjectTemplate> LoadPack(std::string_view packName);

  // Euler degrees (z, then x, then y) to the rotation a part or collider uses.
  static glm::quat Rotation(const glm::vec3& eulerDegrees);

  // Appends points covering a part's surface, at most about `spacing` apart (model units),
  // with outward normals, in model space. Dense enough samples project onto the part's full
  // silhouette from any side, which is what previews, bounds and silhouette checks need.
  static void SampleSurface(const Part& part, float spacing, std::vector<SurfacePoint>& out);

  // Bounding box of all parts in model space (from surface samples; exact to ~spacing).
  // Cost grows with (part size / spacing)²: a shipped template takes about 3 ms at 0.01
  // and 0.15 ms at 0.05 (optimised build); use a coarse spacing at run time.
  Box Bounds(float spacing = 0.01f) const;
};

}  // namespace tt
