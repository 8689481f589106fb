#include <gtest/gtest.h>

#include "engine/render/DamageList.h"

namespace {

using eng::DamageList;
using eng::PixelRect;

bool Disjoint(const DamageList& d) {
  for (size_t i = 0; i < d.rects().size(); ++i)
    for (size_t j = i + 1; j < d.rects().size(); ++j)
      if (d.rects()[i].Overlaps(d.rects()[j])) return false;
  return true;
}

bool Covers(const DamageList& d, const PixelRect& r) {
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      bool in = false;
      for (const PixelRect& q : d.rects()) in = in || (x >= q.x0 && x < q.x1 && y >= q.y0 && y < q.y1);
      if (!in) return false;
    }
  return true;
}

TEST(DamageList, OverlapsMergeTouchingEdgesDoNotAndEmptyAddsNothing) {
  DamageList d;
  d.Add({0, 0, 0, 10});  // no width
  EXPECT_TRUE(d.empty());
  d.Add({0, 0, 10, 10});
  d.Add({10, 0, 20, 10});  // shares an edge only: two rectangles, no pixel twice
  EXPECT_EQ(d.rects().size(), 2u);
  d.Add({5, 5, 15, 15});  // overlaps both: one union
  ASSERT_EQ(d.rects().size(), 1u);
  EXPECT_EQ(d.rects()[0], (PixelRect{0, 0, 20, 15}));
  EXPECT_EQ(d.area(), 300);
}

// A union can reach a rectangle neither part touched; that one merges too.
TEST(DamageList, AUnionThatReachesAnotherRectangleMergesAgain) {
  DamageList d;
  d.Add({0, 0, 4, 4});
  d.Add({10, 10, 14, 14});
  d.Add({0, 8, 3, 12});
  ASSERT_EQ(d.rects().size(), 3u);
  d.Add({2, 2, 12, 5});  // joins the first, and their union (0..12 x 0..5) still misses the rest
  EXPECT_EQ(d.rects().size(), 3u);
  d.Add({11, 4, 12, 11});  // bridges into the second; that union reaches the third
  EXPECT_TRUE(Disjoint(d));
  EXPECT_EQ(d.rects().size(), 1u);
  EXPECT_EQ(d.rects()[0], (PixelRect{0, 0, 14, 14}));
}

// Past kMax the cheapest pair merges: nearby small rectangles, not the far ones.
TEST(DamageList, TooManyMergeThePairThatWastesLeastAndStillCoverEverything) {
  DamageList d;
  const PixelRect far[] = {{0, 0, 10, 10}, {200, 0, 210, 10}, {0, 200, 10, 210}, {200, 200, 210, 210}};
  for (const PixelRect& r : far) d.Add(r);
  EXPECT_EQ(d.rects().size(), 4u);
  const PixelRect near{12, 0, 22, 10};  // beside the first
  d.Add(near);
  ASSERT_EQ(d.rects().size(), static_cast<size_t>(DamageList::kMax));
  EXPECT_EQ(d.rects()[0], (PixelRect{0, 0, 22, 10}));
  EXPECT_TRUE(Disjoint(d));
  for (const PixelRect& r : far) EXPECT_TRUE(Covers(d, r));
  EXPECT_TRUE(Covers(d, near));
}

// Waste, not size, decides: two big rectangles a pixel apart merge before two small ones
// with a wider gap between them.
TEST(DamageList, TheMergeCountsWastedPixelsNotTheUnionsSize) {
  DamageList d;
  for (const PixelRect& r : {PixelRect{300, 300, 310, 310}, PixelRect{330, 300, 340, 310}, PixelRect{500, 500, 510, 510},
                             PixelRect{0, 0, 100, 100}, PixelRect{101, 0, 201, 100}})
    d.Add(r);
  ASSERT_EQ(d.rects().size(), static_cast<size_t>(DamageList::kMax));
  EXPECT_EQ(d.area(), 201 * 100 + 3 * 100) << "the big pair merged, wasting one column";
}

TEST(DamageList, ClippedAndExpandedRectangles) {
  EXPECT_EQ((PixelRect{-5, -5, 20, 30}.Clipped(16, 24)), (PixelRect{0, 0, 16, 24}));
  EXPECT_TRUE((PixelRect{20, 0, 30, 5}.Clipped(16, 24)).empty());
  EXPECT_EQ((PixelRect{2, 3, 4, 5}.Expanded(1)), (PixelRect{1, 2, 5, 6}));
  EXPECT_EQ((PixelRect{}.Union({1, 1, 2, 2})), (PixelRect{1, 1, 2, 2}));
}

}  // namespace
