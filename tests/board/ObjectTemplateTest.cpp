/*
 * Checks that ObjectTemplate turns JSON text into parts and colliders, samples their surfaces, and
 * loads a pack folder in a fixed order, then holds the shipped packs to rules on size, shape and
 * colour. The parsing and bounds tests work on strings and parts built in memory. The folder tests
 * point the global resource root at a temporary directory and must put it back, because the
 * catalogue tests load through that same root without setting it. The catalogue tests reload the
 * fifteen packs for each test and compare templates through grids filled from surface samples, so
 * they depend on the sampling conventions tested before them.
 */
#include "board/ObjectTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "engine/core/Resources.h"
#include "engine/core/Strings.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

using Shape = ObjectTemplate::Shape;

// Base text for several tests, so edits here reach beyond the parsing test. Named() replaces the
// string test_block, the second part leaves out shine so that the default is exercised, and the
// text must end at its closing brace: with a trailing newline, the prefix lacking only that
// newline would be a whole template and the truncation test would count it as accepted.
constexpr const char* kValid = R"({
  "name": "test_block",
  "color": "#FF8800",
  "parts": [
    {"type": "box", "size": [1, 0.5, 0.5], "pos": [0, 0, 0], "rot": [0, 0, 0], "color": "#ff8800", "shine": 0.4},
    {"type": "lathe", "points": [[0, 0], [0.2, 0], [0.1, 0.3]], "segments": 6, "pos": [0, 0.25, 0], "color": "#00FF00"}
  ],
  "colliders": [{"type": "box", "size": [1, 0.5, 0.5]}]
})";

// Pads to two digits, so 3 gives Pack03 and 12 gives Pack12.
std::string PackName(int i) { return eng::Concat("Pack", i < 10 ? "0" : "", i); }

// ---- Parsing ----------------------------------------------------------------------------

TEST(ObjectTemplateParse, ReadsEveryFieldOfAValidTemplate) {
  std::string err;
  auto t = ObjectTemplate::Parse(kValid, &err);
  ASSERT_TRUE(t) << err;
  EXPECT_EQ(t->name, "test_block");
  // The middle byte of #FF8800 is 0x88, which is 136, so green is 136/255 or about 0.533.
  EXPECT_NEAR(t->displayColor.g, 136.f / 255.f, 1e-6);
  ASSERT_EQ(t->parts.size(), 2u);
  EXPECT_EQ(t->parts[0].shape, Shape::Box);
  // Exact comparison works here because 1 and 0.5 have exact binary forms; a size such as 0.1
  // would need a tolerance.
  EXPECT_EQ(t->parts[0].size, glm::vec3(1, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(t->parts[0].shine, 0.4f);
  EXPECT_EQ(t->parts[1].shape, Shape::Lathe);
  EXPECT_EQ(t->parts[1].segments, 6);
  EXPECT_EQ(t->parts[1].points.size(), 3u);
  EXPECT_FLOAT_EQ(t->parts[1].shine, ObjectTemplate::kDefaultShine);  // default when absent
  ASSERT_EQ(t->colliders.size(), 1u);
  EXPECT_EQ(t->colliders[0].shape, ObjectTemplate::ColliderShape::Box);
}

// Wraps part text in a template whose name, colour and collider are valid, so an error can only
// come from the part. The text may also be a comma-separated list, as the too-many-parts case uses
// it.
std::string WithPart(const std::string& part) {
  return R"({"name": "x", "color": "#112233", "parts": [)" + part + R"(], "colliders": [{"type": "sphere", "radius": 0.5}]})";
}

// Puts the comma before each item except the first, so three copies of x give x,x,x with no
// trailing comma, which would itself be invalid JSON.
std::string Repeat(const std::string& item, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + item;
  return s;
}

// Each reason is matched as a substring, so wording around it may change, but the field path and
// the key phrase are fixed by the table.
TEST(ObjectTemplateParse, RejectsMalformedInputWithAOneLineReason) {
  const std::string box = R"({"type": "box", "size": [1, 1, 1], "color": "#FFFFFF"})";
  struct Case {
    std::string json;
    std::string reason;  // must appear in the error
  };
  // Some rows hold more than one fault and so fix the order of checks: an empty name must be
  // reported before the empty part objects after it. The limits sit on relations between fields: a
  // capsule of radius 0.3 needs a height of at least 0.6, so 0.4 fails, and a rounded box 0.2 high
  // cannot take a radius of 0.2. The crossing outline has edges that meet at (1, 0.67), yet its
  // signed area is not zero, so an area check alone would let it through.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"name\": \"x\",", "not valid JSON"},
      {"[1, 2]", "expected an object"},
      {"{\"name\": NaN}", "not valid JSON"},
      {std::string(40, '[') + std::string(40, ']'), "nested too deeply"},
      {R"({"color": "#112233", "parts": [], "colliders": []})", "missing \"name\""},
      {R"({"name": "", "color": "#112233", "parts": [{}], "colliders": [{}]})", "name: must be 1..48"},
      {R"({"name": "a\u0001b", "color": "#112233", "parts": [{}], "colliders": [{}]})", "control character"},
      {R"({"name": "x", "colour": "#112233"})", "unknown field \"colour\""},
      {R"({"name": "x", "color": "red", "parts": [], "colliders": []})", "color: expected a colour"},
      {R"({"name": "x", "color": "#12345G", "parts": [], "colliders": []})", "color: expected a colour"},
      {R"({"name": "x", "color": "#FFF", "parts": [], "colliders": []})", "color: expected a colour"},
      {R"({"name": "x", "color": "#112233", "parts": [], "colliders": [{"type": "sphere", "radius": 1}]})",
       "parts: must not be empty"},
      {WithPart(Repeat(box, ObjectTemplate::kMaxParts + 1)), "parts: too many (49, at most 48)"},
      {WithPart(R"({"type": "blob", "size": [1, 1, 1], "color": "#FFFFFF"})"), "parts[0].type: unknown part type \"blob\""},
      {WithPart(R"({"type": "box", "color": "#FFFFFF"})"), "parts[0]: missing \"size\""},
      {WithPart(R"({"type": "box", "size": [1, 1], "color": "#FFFFFF"})"), "parts[0].size: expected 3 numbers"},
      {WithPart(R"({"type": "box", "size": [1, -1, 1], "color": "#FFFFFF"})"), "parts[0].size: out of range"},
      {WithPart(R"({"type": "box", "size": [1, 1e999, 1], "color": "#FFFFFF"})"), "not a finite number"},
      {WithPart(R"({"type": "box", "size": [1, 1, 1], "pos": [0, 1e30, 0], "color": "#FFFFFF"})"), "parts[0].pos: out of range"},
      {WithPart(R"({"type": "box", "size": [1, "1", 1], "color": "#FFFFFF"})"), "parts[0].size: expected a number"},
      {WithPart(R"({"type": "box", "size": [1, 1, 1]})"), "parts[0]: missing \"color\""},
      {WithPart(R"({"type": "box", "size": [1, 1, 1], "color": "#FFFFFF", "shine": 2})"), "parts[0].shine: out of range"},
      {WithPart(R"({"type": "box", "size": [1, 1, 1], "color": "#FFFFFF", "radius": 0.1})"), "unknown field \"radius\""},
      {WithPart(R"({"type": "rounded_box", "size": [1, 0.2, 1], "radius": 0.2, "color": "#FFFFFF"})"),
       "parts[0].radius: out of range"},
      {WithPart(R"({"type": "capsule", "radius": 0.3, "height": 0.4, "color": "#FFFFFF"})"), "parts[0].height: out of range"},
      {WithPart(R"({"type": "torus", "radius": 0.2, "tube": 0.3, "color": "#FFFFFF"})"), "parts[0].tube: out of range"},
      {WithPart(R"({"type": "cylinder", "size": [1, 1, 1], "segments": 2.5, "color": "#FFFFFF"})"),
       "parts[0].segments: expected a whole number"},
      {WithPart(R"({"type": "cone", "size": [1, 1, 1], "segments": 1000, "color": "#FFFFFF"})"), "parts[0].segments: out of range"},
      {WithPart(R"({"type": "lathe", "points": [[0.2, 0]], "color": "#FFFFFF"})"), "parts[0].points: expected 2..64 points"},
      {WithPart(R"({"type": "lathe", "points": [[-0.2, 0], [0.2, 1]], "color": "#FFFFFF"})"), "parts[0].points[0]: out of range"},
      {WithPart(R"({"type": "lathe", "points": [[0.2, 0.5], [0.3, 0.5]], "color": "#FFFFFF"})"), "encloses no volume"},
      {WithPart(R"({"type": "extrude", "points": [[0, 0], [3, 2], [3, 0], [0, 1]], "depth": 0.1, "color": "#FFFFFF"})"),
       "parts[0].points: outline crosses itself"},
      {WithPart(R"({"type": "extrude", "points": [[0, 0], [1, 1], [2, 2]], "depth": 0.1, "color": "#FFFFFF"})"),
       "encloses no area"},
      {WithPart(R"({"type": "extrude", "points": [[0, 0], [1, 0], [0, 1]], "color": "#FFFFFF"})"), "missing \"depth\""},
      {R"({"name": "x", "color": "#112233", "parts": [)" + box + R"(], "colliders": [{"type": "hull"}]})",
       "colliders[0].type: unknown collider type \"hull\""},
      {R"({"name": "x", "color": "#112233", "parts": [)" + box + R"(], "colliders": [)" +
           Repeat(R"({"type": "sphere", "radius": 1})", ObjectTemplate::kMaxColliders + 1) + "]}",
       "colliders: too many"},
      {R"({"name": "x", "color": "#112233", "parts": [)" + box + R"(], "colliders": [{"type": "capsule", "radius": 0.5}]})",
       "colliders[0]: missing \"height\""},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(ObjectTemplate::Parse(c.json, &err)) << c.json;
    EXPECT_NE(err.find(c.reason), std::string::npos) << "error \"" << err << "\" lacks \"" << c.reason << "\"";
    // LoadPack puts the reason after the file path in a warning, so a line break here would split
    // that log entry.
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  }
}

// Acceptance is judged only for the truncations. A changed byte can still leave a valid template,
// for example a 9 inside the name, so there the rule is just that a refusal comes with a reason.
TEST(ObjectTemplateParse, SurvivesEveryTruncationAndByteFlipOfAValidFile) {
  const std::string good = kValid;
  size_t accepted = 0;
  for (size_t n = 0; n < good.size(); ++n) {
    std::string err;
    // The view has no terminator at its end, and the rest of the valid text follows it in memory.
    // A parser that ignored the view's length would read on, accept the text and raise the count.
    if (ObjectTemplate::Parse(std::string_view(good).substr(0, n), &err)) {
      ++accepted;
    } else {
      EXPECT_FALSE(err.empty());
    }
  }
  EXPECT_EQ(accepted, 0u);  // no strict prefix of an object is a whole object
  for (size_t i = 0; i < good.size(); ++i)
    for (char c : {'\0', '"', '9', '-', '}', 'e', '\xff'}) {
      std::string bad = good;
      // Assigning into a std::string keeps its length even for the zero byte, so the parser
      // receives the whole text with a zero inside it. The byte 0xFF can't occur in valid UTF-8.
      bad[i] = c;
      std::string err;
      if (!ObjectTemplate::Parse(bad, &err)) {
        EXPECT_FALSE(err.empty());
      }
    }
  EXPECT_TRUE(ObjectTemplate::Parse(good, nullptr));  // a null error pointer is allowed
  EXPECT_FALSE(ObjectTemplate::Parse("{", nullptr));
}

// ---- Surface sampling and bounds ---------------------------------------------------------

TEST(ObjectTemplateBounds, MatchTheShapeConventions) {
  // Sets only the shape and leaves the other fields at their defaults, so each case below states
  // just the values that matter to it.
  auto part = [](Shape s) {
    ObjectTemplate::Part p;
    p.shape = s;
    return p;
  };
  struct Case {
    const char* what;
    ObjectTemplate::Part p;
    glm::vec3 min, max;
  };
  std::vector<Case> cases;
  {
    auto p = part(Shape::Box);
    p.size = {1, 0.4f, 0.2f};
    p.rotation = {0, 0, 90};  // about z: x and y extents swap
    p.position = {0, 1, 0};
    // The half extents (0.5, 0.2, 0.1) become (0.2, 0.5, 0.1) after the turn, and the position
    // then lifts y to 1 ± 0.5. Moving before turning would swing the box away from this place.
    cases.push_back({"rotated box", p, {-0.2f, 0.5f, -0.1f}, {0.2f, 1.5f, 0.1f}});
  }
  {
    auto p = part(Shape::Cone);
    p.size = {0.4f, 1, 0.4f};
    p.rotation = {90, 0, 0};  // about x: the apex (+y) turns to +z
    cases.push_back({"tipped cone", p, {-0.2f, -0.2f, -0.5f}, {0.2f, 0.2f, 0.5f}});
  }
  {
    auto p = part(Shape::Capsule);
    p.radius = 0.1f;
    p.height = 0.6f;
    p.rotation = {0, 90, 0};  // about y: a vertical capsule stays vertical
    // Height counts the round caps: 0.6 reaches ±0.3, not 0.3 plus the radius.
    cases.push_back({"capsule", p, {-0.1f, -0.3f, -0.1f}, {0.1f, 0.3f, 0.1f}});
  }
  {
    auto p = part(Shape::Torus);
    p.radius = 0.4f;
    p.tube = 0.1f;
    // The radius runs to the middle of the tube, so the outer edge is at 0.4 + 0.1 = 0.5 and the
    // half height is the tube's 0.1.
    cases.push_back({"torus", p, {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}});
  }
  {
    auto p = part(Shape::Lathe);
    p.points = {{0, 0}, {0.3f, 0.2f}, {0, 0.5f}};
    // Points are pairs of radius and height turned about y. The heights are used as given, without
    // centring, so y runs from 0 to 0.5.
    cases.push_back({"lathe", p, {-0.3f, 0, -0.3f}, {0.3f, 0.5f, 0.3f}});
  }
  {
    auto p = part(Shape::Lathe);
    p.points = {{0, 0}, {0.5f, 0}, {0.5f, 0.2f}};
    p.segments = 4;  // a square: vertices on ±x and ±z
    cases.push_back({"four-sided lathe", p, {-0.5f, 0, -0.5f}, {0.5f, 0.2f, 0.5f}});
  }
  {
    auto p = part(Shape::Extrude);
    p.points = {{0, 0}, {1, 0}, {0, 2}};
    p.depth = 0.2f;
    // The outline keeps its own x and y, while the depth is split evenly about z = 0, giving ±0.1.
    cases.push_back({"extrude", p, {0, 0, -0.1f}, {1, 2, 0.1f}});
  }
  {
    auto p = part(Shape::RoundedBox);
    p.size = {1, 1, 1};
    p.radius = 0.5f;  // a sphere in all but name
    p.rotation = {45, 45, 0};
    // With a radius of half the size no flat face remains, so turning must not change the bounds.
    // A sharp unit cube turned 45 degrees about one axis would already reach about 0.71.
    cases.push_back({"round rounded box", p, glm::vec3(-0.5f), glm::vec3(0.5f)});
  }
  for (const auto& c : cases) {
    ObjectTemplate t;
    t.parts = {c.p};
    const auto b = t.Bounds(0.01f);
    for (int a = 0; a < 3; ++a) {
      // The tolerance is a little wider than the 0.01 given to Bounds, since samples need not land
      // exactly on the extreme points of a curved surface.
      EXPECT_NEAR(b.min[a], c.min[a], 0.015f) << c.what << " axis " << a;
      EXPECT_NEAR(b.max[a], c.max[a], 0.015f) << c.what << " axis " << a;
    }
  }
  // The wedge's slope must face +z and +y: no surface point above the ramp.
  ObjectTemplate::Part w = part(Shape::Wedge);
  w.size = {1, 1, 1};
  std::vector<ObjectTemplate::SurfacePoint> pts;
  ObjectTemplate::SampleSurface(w, 0.05f, pts);
  // For a unit wedge the ramp is the plane y + z = 0, from y = 0.5 at the back (z = -0.5) down to
  // y = -0.5 at the front. A wedge facing the wrong way would have points near y = z = 0.5, where
  // the sum is 1. The small allowance covers rounding.
  for (const auto& s : pts) EXPECT_LE(s.position.y + s.position.z, 1e-4f);
}

// ---- Loading a pack folder ----------------------------------------------------------------

class ObjectTemplateLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / eng::Concat("tt_templates_", ::getpid());
    std::filesystem::create_directories(root_ / "Packs" / "PackT");
    eng::Resources::SetRoot(root_);
  }
  void TearDown() override {
    // The root is global state. Left as it was, it would send later LoadPack calls, such as those
    // of ShippedCatalogue, to a directory that the next line deletes.
    eng::Resources::SetRoot({});
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& file, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before a test calls LoadPack.
    std::ofstream(root_ / "Packs" / "PackT" / file) << text;
  }
  static std::string Named(const std::string& name) {
    // The 10 is the length of test_block, and both must change together if the name in kValid
    // does.
    std::string s = kValid;
    return s.replace(s.find("test_block"), 10, name);
  }
  std::filesystem::path root_;
  // Belongs to the fixture, which is built anew for each test, so it is already capturing when the
  // test body calls LoadPack.
  test::LogCapture log;
};

// The files are written out of name order, so the result can't come from the order of creation.
// Two warnings in total, both accounted for by the broken and the empty file, also show that the
// .txt file is passed over silently.
TEST_F(ObjectTemplateLoad, LoadsInFileNameOrderAndSkipsBadFilesWithAWarningNamingThem) {
  Write("10_zebra.json", Named("zebra"));
  Write("02_apple.json", Named("apple"));
  Write("05_broken.json", R"({"name": "broken", "color": "#12"})");
  Write("07_notes.txt", "not a template");
  Write("01_empty.json", "");
  const auto pack = ObjectTemplate::LoadPack("PackT");
  ASSERT_EQ(pack.size(), 2u);
  EXPECT_EQ(pack[0].name, "apple");
  EXPECT_EQ(pack[1].name, "zebra");
  EXPECT_EQ(pack[0].source, "Packs/PackT/02_apple.json");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2u);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Packs/PackT/05_broken.json: color: expected a colour"), 1u);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Packs/PackT/01_empty.json: not valid JSON"), 1u);
}

TEST_F(ObjectTemplateLoad, MissingPackGivesNothingAndOneWarning) {
  EXPECT_TRUE(ObjectTemplate::LoadPack("Pack99").empty());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Packs/Pack99"), 1u);
}

// ---- The shipped catalogue ----------------------------------------------------------------

// A coarse silhouette: occupancy of the template's surface samples seen from above (x, z),
// from the front (x, y) and from the side (z, y), each on a G × G grid over the unit box.
constexpr int kGrid = 16;
using Signature = std::bitset<3 * kGrid * kGrid>;

// Ignores colour: a bit only says that some sample fell in that cell of that view. The three views
// take bits 0 to 255, 256 to 511 and 512 to 767. A sample at (0, 0.25, -0.5) has cells x 8, y 12
// and z 0, and sets bits 128, 396 and 524.
Signature SilhouetteOf(const ObjectTemplate& t) {
  Signature sig;
  std::vector<ObjectTemplate::SurfacePoint> pts;
  // Maps -0.5..0.5 to 0..15. The clamp is needed at the upper edge, where 0.5 gives 16, and for
  // templates that reach slightly past the unit box.
  auto cell = [](float v) { return std::clamp(static_cast<int>((v + 0.5f) * kGrid), 0, kGrid - 1); };
  for (const auto& part : t.parts) {
    pts.clear();
    ObjectTemplate::SampleSurface(part, 0.5f / kGrid, pts);
    for (const auto& s : pts) {
      const glm::vec3 p = s.position;
      sig.set(cell(p.x) * kGrid + cell(p.z));
      sig.set(kGrid * kGrid + cell(p.x) * kGrid + cell(p.y));
      sig.set(2 * kGrid * kGrid + cell(p.z) * kGrid + cell(p.y));
    }
  }
  return sig;
}

// Fraction of occupied cells that the two silhouettes do not share (0: identical).
float Difference(const Signature& a, const Signature& b) {
  // With 90 shared cells and 10 that only one side has, the result is 10 / 100 = 0.1. The floor of
  // 1 avoids dividing by zero when both silhouettes are empty, which then count as identical.
  return static_cast<float>((a ^ b).count()) / static_cast<float>(std::max<size_t>(1, (a | b).count()));
}

class ShippedCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // Captures only while the packs load; the count is saved because this object is gone before
    // the test body runs.
    test::LogCapture log;
    for (int i = 0; i < 15; ++i) packs_.push_back(ObjectTemplate::LoadPack(PackName(i)));
    warnings_ = log.Count(eng::LogLevel::Warning);
  }
  std::vector<std::vector<ObjectTemplate>> packs_;
  size_t warnings_ = 0;
};

TEST_F(ShippedCatalogue, HasFortyBaseTemplatesAndEightInEachOtherPack) {
  EXPECT_EQ(warnings_, 0u) << "a shipped template failed to load";
  ASSERT_EQ(packs_.size(), 15u);
  EXPECT_EQ(packs_[0].size(), 40u);
  for (int i = 1; i < 15; ++i) EXPECT_EQ(packs_[i].size(), 8u) << PackName(i);
  std::set<std::string> names;
  for (const auto& pack : packs_)
    for (const auto& t : pack) EXPECT_TRUE(names.insert(t.name).second) << "duplicate name " << t.name;
  // 40 base templates plus 14 packs of 8 make 152, and a name used twice would lower the count.
  EXPECT_EQ(names.size(), 152u);
}

TEST_F(ShippedCatalogue, EveryTemplateFitsTheUnitBoxCentredWithCollidersInside) {
  for (const auto& pack : packs_)
    for (const auto& t : pack) {
      const auto b = t.Bounds(0.02f);
      const glm::vec3 size = b.Size(), centre = b.Centre();
      EXPECT_NEAR(std::max({size.x, size.y, size.z}), 1.f, 0.03f) << t.source;
      EXPECT_LT(glm::length(centre), 0.03f) << t.source;
      // Every collider's centre lies within the object and the colliders reach across most of
      // it, so physics neither floats objects on air nor lets them sink into each other.
      glm::vec3 lo(1e9f), hi(-1e9f);
      // Grows one box, lo to hi, around all colliders of the template. With no colliders the start
      // values would remain, making the reach below hugely negative, so the template would fail.
      for (const auto& c : t.colliders) {
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(c.position, b.min - 0.02f)) &&
                    glm::all(glm::lessThanEqual(c.position, b.max + 0.02f)))
            << t.source;
        // Half extents along the collider's own axes, before turning. A capsule of radius 0.2 and
        // height 0.8 gives (0.2, 0.4, 0.2).
        const glm::vec3 local = c.shape == ObjectTemplate::ColliderShape::Box       ? c.size * 0.5f
                                : c.shape == ObjectTemplate::ColliderShape::Sphere ? glm::vec3(c.radius)
                                                                                    : glm::vec3(c.radius, c.height * 0.5f, c.radius);
        const glm::mat3 r = glm::mat3_cast(ObjectTemplate::Rotation(c.rotation));
        glm::vec3 half(0.f);
        // The columns of r are the turned axes, so adding their absolute values, scaled by the
        // half extents, gives the half size of the upright box around the turned one. Half extents
        // (0.5, 0.1, 0.1) turned 90 degrees about z become (0.1, 0.5, 0.1).
        for (int col = 0; col < 3; ++col) half += glm::abs(r[col]) * local[col];
        lo = glm::min(lo, c.position - half);
        hi = glm::max(hi, c.position + half);
      }
      // The overlap of the colliders' box with the object's box, so a collider reaching outside
      // the object gains nothing by it.
      const glm::vec3 reach = glm::min(hi, b.max) - glm::max(lo, b.min);
      EXPECT_GT(std::max({reach.x, reach.y, reach.z}), 0.5f) << t.source;
      EXPECT_TRUE(glm::all(glm::lessThanEqual(hi, b.max + 0.05f)) && glm::all(glm::greaterThanEqual(lo, b.min - 0.05f)))
          << t.source << ": a collider sticks out of the object";
    }
}

TEST_F(ShippedCatalogue, NoTwoTemplatesShareASilhouette) {
  // Runs parallel to sigs and points into packs_, which must not change while these pointers are
  // in use.
  std::vector<const ObjectTemplate*> all;
  std::vector<Signature> sigs;
  for (const auto& pack : packs_)
    for (const auto& t : pack) {
      all.push_back(&t);
      sigs.push_back(SilhouetteOf(t));
    }
  // Measured over the shipped catalogue the closest pair differs in about 12% of its cells;
  // a recoloured copy differs in none and a copy with a small part added in a few percent
  // (see the test below).
  constexpr float kMinDifference = 0.1f;
  // Starts at 1, the largest value Difference can return.
  float closest = 1.f;
  std::string closestPair;
  for (size_t i = 0; i < sigs.size(); ++i)
    for (size_t j = i + 1; j < sigs.size(); ++j) {
      const float d = Difference(sigs[i], sigs[j]);
      if (d < closest) {
        closest = d;
        closestPair = all[i]->name + " / " + all[j]->name;
      }
      EXPECT_GE(d, kMinDifference) << all[i]->source << " and " << all[j]->source << " look alike";
    }
  std::printf("closest silhouettes: %s (%.3f)\n", closestPair.c_str(), closest);
}

// The colours a template shows from straight above (the highest sample in each cell of a grid
// over x, z) and from straight below (the lowest), compared cell by cell: the fraction of cells
// seen from either side whose colours differ.
float FaceDifference(const ObjectTemplate& t) {
  constexpr int kCells = 24;
  struct Seen {
    float y;
    glm::vec3 color;
  };
  // An empty entry means that no sample fell in the cell, which keeps gaps apart from surface at
  // height 0.
  std::vector<std::optional<Seen>> top(kCells * kCells), bottom(kCells * kCells);
  std::vector<ObjectTemplate::SurfacePoint> pts;
  auto cell = [](float v) { return std::clamp(static_cast<int>((v + 0.5f) * kCells), 0, kCells - 1); };
  for (const auto& part : t.parts) {
    pts.clear();
    ObjectTemplate::SampleSurface(part, 0.25f / kCells, pts);
    for (const auto& s : pts) {
      const size_t i = static_cast<size_t>(cell(s.position.x) * kCells + cell(s.position.z));
      // The comparison is strict, so where two parts meet at the same height the earlier one in
      // the list keeps the cell.
      if (!top[i] || s.position.y > top[i]->y) top[i] = Seen{s.position.y, part.color};
      if (!bottom[i] || s.position.y < bottom[i]->y) bottom[i] = Seen{s.position.y, part.color};
    }
  }
  int seen = 0, differ = 0;
  for (size_t i = 0; i < top.size(); ++i) {
    // Both grids are filled from the same samples, so a cell empty in top is empty in bottom too,
    // and one check covers both reads below.
    if (!top[i]) continue;
    ++seen;
    // A distance in RGB: a single channel off by 13/255 (0.051) counts as different, one off by
    // 12/255 (0.047) does not.
    if (glm::length(top[i]->color - bottom[i]->color) > 0.05f) ++differ;
  }
  return static_cast<float>(differ) / static_cast<float>(std::max(1, seen));
}

TEST_F(ShippedCatalogue, EveryTemplateShowsItsFaceFromAboveAndBelow) {
  // A toy lands either way up; lying on its back it must still read as itself. Measured over
  // the shipped catalogue the worst template (gummy_worm) differs in about 17% of its cells; before
  // every face was mirrored underneath, 28 templates showed a blank back over more than 20%.
  constexpr float kMostDifference = 0.2f;
  float worst = 0.f;
  std::string worstName;
  for (const auto& pack : packs_)
    for (const auto& t : pack) {
      const float d = FaceDifference(t);
      if (d > worst) {
        worst = d;
        worstName = t.name;
      }
      EXPECT_LE(d, kMostDifference) << t.source << ": blank or different underneath";
    }
  std::printf("most different underneath: %s (%.3f)\n", worstName.c_str(), worst);
}

TEST_F(ShippedCatalogue, SilhouetteCheckCatchesARecolouredNearCopy) {
  const ObjectTemplate& original = packs_[0][0];
  // A full copy, so the changes below leave the loaded pack as it was.
  ObjectTemplate copy = original;
  for (auto& p : copy.parts) p.color = glm::vec3(1.f) - p.color;
  // Exact zero is right here: equal bitsets have no differing bits, and 0 divided by the cell
  // count is 0.
  EXPECT_EQ(Difference(SilhouetteOf(original), SilhouetteOf(copy)), 0.f);
  ObjectTemplate::Part bump;
  bump.shape = Shape::Sphere;
  // About two grid cells wide (0.12 against 0.0625), so it can alter only a few cells in each
  // view.
  bump.size = glm::vec3(0.12f);
  bump.position = {0.3f, 0.1f, -0.3f};
  copy.parts.push_back(bump);
  // The limit equals kMinDifference in the silhouette test, so a copy like this one would be
  // refused there.
  EXPECT_LT(Difference(SilhouetteOf(original), SilhouetteOf(copy)), 0.1f);
}

}  // namespace
}  // namespace tt
