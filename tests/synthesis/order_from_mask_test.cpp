#include "designer/design_options.h"
#include "synthesis/order_from_mask.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel {
namespace {

TEST(OrderFromMask, TheTextbookCasesAndTheirMargins) {
  struct Case {
    Family family;
    Response response;
    double rippleDb;
    Mask mask;
    int order;
  };
  const Case cases[] = {
      {Family::LowPass, Response::Butterworth, 0, {1000, 2000, 40}, 7},   // 6.64 rounded up
      {Family::LowPass, Response::Chebyshev, 0.5, {1000, 2000, 40}, 5},   // 4.42 rounded up
      {Family::HighPass, Response::Butterworth, 0, {2000, 1000, 40}, 7},  // the same, mirrored
      {Family::LowPass, Response::Chebyshev, 1, {1000, 1500, 30}, 6},  // 5.01 rounded up
      {Family::LowPass, Response::Butterworth, 0, {1000, 10000, 20}, 1},
  };
  for (const Case& c : cases) {
    const Result<MaskOrder> m = orderFromMask(c.family, c.response, c.rippleDb, c.mask);
    ASSERT_TRUE(m.ok()) << m.refusal().reason;
    EXPECT_EQ(m.value().order, c.order);
    EXPECT_GE(m.value().marginDb, 0);
    // One order less misses the mask.
    const double ws = c.family == Family::LowPass ? c.mask.stopHz / c.mask.passHz : c.mask.passHz / c.mask.stopHz;
    if (c.order > 1) {
      EXPECT_LT(maskAttenuationDb(c.response, c.rippleDb, c.order - 1, ws), c.mask.attenuationDb);
    }
  }
  // Butterworth 7th order at twice F: 10 log10(1 + 2^14) = 42.14 dB, 2.1445 dB of margin.
  const Result<MaskOrder> bw = orderFromMask(Family::LowPass, Response::Butterworth, 0, {1000, 2000, 40});
  EXPECT_NEAR(bw.value().attenuationDb, 10 * std::log10(1 + std::pow(2.0, 14)), 1e-12);
  EXPECT_NEAR(bw.value().marginDb, 2.1445, 1e-4);
}

TEST(OrderFromMask, RefusesWhatNoOrderUpToTenMeets) {
  struct Case {
    Family family;
    Response response;
    Mask mask;
    const char* argument;
    const char* says;
  };
  const Case cases[] = {
      {Family::LowPass, Response::Butterworth, {1000, 1100, 60}, "--attenuation", "needs order 73"},
      {Family::LowPass, Response::Butterworth, {1000, 500, 40}, "--stop", "lies above F"},
      {Family::HighPass, Response::Chebyshev, {1000, 2000, 40}, "--stop", "lies below F"},
      {Family::LowPass, Response::Bessel, {1000, 2000, 40}, "--stop", "give it with --order N"},
      {Family::LowPass, Response::LinkwitzRiley, {1000, 2000, 40}, "--stop", "give it with --order N"},
      {Family::LowPass, Response::Butterworth, {1000, 2000, 2}, "--attenuation", "further down"},
      // Stop bands far deeper than double range holds as a power ratio, or right beside F.
      {Family::LowPass, Response::Butterworth, {1000, 2000, 1e6}, "--attenuation", "needs order 166097,"},
      {Family::LowPass, Response::Chebyshev, {1000, 2000, 1e6}, "--attenuation", "needs order 87422,"},
      {Family::HighPass, Response::Butterworth, {1000, 999.999999, 40}, "--attenuation", "needs order 4607494277,"},
  };
  for (const Case& c : cases) {
    const Result<MaskOrder> m = orderFromMask(c.family, c.response, 0.5, c.mask);
    ASSERT_FALSE(m.ok()) << c.says;
    EXPECT_EQ(designFieldName(m.refusal().field), c.argument);
    const std::string text = refusalText(m.refusal(), designFieldName);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(text.rfind(c.argument, 0), 0u) << text;
  }
}

// A stop band so far from F that the power ratios overflow: the attenuation is still a number
// (20 n log10 ws and up, not infinity), and so is the margin.
TEST(OrderFromMask, AStopBandBeyondDoubleRangeKeepsAFiniteAttenuation) {
  struct Case {
    Family family;
    Response response;
    Mask mask;
    double attenuationDb;  // 10 log10(1 + e2 ws^2) of order 1, in logarithms
  };
  const double chebyshevE2 = std::pow(10.0, 0.05) - 1;  // 0.5 dB
  const Case cases[] = {
      {Family::LowPass, Response::Butterworth, {1000, 1e300, 20}, 20 * 297.0},
      {Family::HighPass, Response::Butterworth, {1000, 1e-300, 20}, 20 * 303.0},
      {Family::LowPass, Response::Chebyshev, {1e-3, 1e300, 20}, 10 * std::log10(chebyshevE2) + 20 * 303.0},
  };
  for (const Case& c : cases) {
    const Result<MaskOrder> m = orderFromMask(c.family, c.response, 0.5, c.mask);
    ASSERT_TRUE(m.ok()) << m.refusal().reason;
    EXPECT_EQ(m.value().order, 1);
    EXPECT_NEAR(m.value().attenuationDb, c.attenuationDb, 1e-6 * c.attenuationDb);
    EXPECT_NEAR(m.value().marginDb, c.attenuationDb - 20, 1e-6 * c.attenuationDb);
  }
}

}  // namespace
}  // namespace quorvel
