// The banner strip's size rule: which screens count as tablets, and the strip's height in
// canvas units.
#include <gtest/gtest.h>

#include "screens/NoInternetController.h"

namespace tt::test {
namespace {

struct Screen {
  float width, height, dpi;
  bool tablet;
};

TEST(NoInternetController, TabletNeedsALongSideOf800PixelsAndADiagonalOf6AndAHalfInches) {
  const Screen screens[] = {
      {1080, 1920, 440, false},  // a phone: about 5.0 inches
      {1536, 2048, 264, true},   // about 9.7 inches
      {1080, 2400, 400, true},   // about 6.58 inches
      {1080, 2400, 410, false},  // about 6.42 inches
      {600, 780, 100, false},    // a big diagonal but a short long side
      {600, 800, 100, true},
  };
  for (const Screen& s : screens)
    EXPECT_EQ(NoInternetController::IsTablet({s.width, s.height}, s.dpi), s.tablet) << s.width << "x" << s.height;
}

TEST(NoInternetController, StripHeightScalesTheBannerByDensityAndCanvas) {
  EXPECT_FLOAT_EQ(NoInternetController::BannerHeight(false, 400, 1920, 2400), 120.f);  // 60 x 2.5 x 0.8
  EXPECT_FLOAT_EQ(NoInternetController::BannerHeight(true, 320, 1920, 1920), 214.f);   // 107 x 2 x 1
  EXPECT_FLOAT_EQ(NoInternetController::BannerHeight(false, 160, 1920, 0), 0.f);
}

}  // namespace
}  // namespace tt::test
