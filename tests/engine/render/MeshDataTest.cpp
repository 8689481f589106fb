#include "engine/render/MeshData.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Primitives.h"

namespace {

// Merging keeps each source's paint: a painted append paints every vertex it adds, a plain
// append keeps the colours the source already had (white for primitives), and neither
// repaints what was there before.
TEST(MeshData, AppendPaintsOnlyWhatItAddsAndKeepsSourcePaint) {
  const auto box = eng::Primitives::Box({1, 1, 1});
  const size_t n = box->vertices().size();
  const glm::vec4 red{1, 0, 0, 0.4f}, green{0, 1, 0, 0.9f};

  eng::MeshData painted;
  painted.Append(*box, glm::mat4(1.f), red);
  painted.Append(*box, glm::translate(glm::mat4(1.f), {2, 0, 0}), green);
  painted.Finish();

  eng::MeshData merged;
  merged.Append(*box, glm::mat4(1.f));
  merged.Append(painted, glm::mat4(1.f));
  ASSERT_EQ(merged.vertices().size(), 3 * n);
  for (size_t i = 0; i < merged.vertices().size(); ++i) {
    const glm::vec4 want = i < n ? glm::vec4(1.f) : i < 2 * n ? red : green;
    EXPECT_EQ(merged.vertices()[i].color, want) << i;
  }
}

}  // namespace
