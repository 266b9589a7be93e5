#include "synthesis/response_prototype.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "synthesis/bessel_prototype.h"

namespace quorvel {
namespace {

// A published pole: -sigma +- j omega (omega 0: a real pole).
struct Pole {
  double sigma, omega;
};

struct PoleTable {
  Response response;
  double rippleDb;
  bool besselDelay;
  int order;
  std::vector<Pole> poles;
};

// Each table's poles, as the filter handbooks print them (four decimals): Chebyshev normalised
// to the ripple-band edge, Bessel to the -3 dB point (orders 2 to 6) and to a delay of 1 s.
// The -3 dB Bessel poles of orders 7 and 8 are the delay-normalised ones over the frequency
// where |B(0) / B(jw)| of the Bessel polynomial is 1 / sqrt 2 (2.95172 and 3.17962).
const std::vector<PoleTable> kPublished = {
    {Response::Chebyshev, 0.5, false, 2, {{0.7128, 1.0040}}},
    {Response::Chebyshev, 0.5, false, 3, {{0.3132, 1.0219}, {0.6265, 0}}},
    {Response::Chebyshev, 0.5, false, 4, {{0.1754, 1.0163}, {0.4233, 0.4209}}},
    {Response::Chebyshev, 0.5, false, 5, {{0.1120, 1.0116}, {0.2931, 0.6252}, {0.3623, 0}}},
    {Response::Chebyshev, 0.5, false, 6, {{0.0777, 1.0085}, {0.2121, 0.7382}, {0.2898, 0.2702}}},
    {Response::Chebyshev, 0.5, false, 7, {{0.0570, 1.0064}, {0.1597, 0.8071}, {0.2308, 0.4479}, {0.2562, 0}}},
    {Response::Chebyshev, 0.5, false, 8, {{0.0436, 1.0050}, {0.1242, 0.8520}, {0.1859, 0.5693}, {0.2193, 0.1999}}},
    {Response::Chebyshev, 1, false, 2, {{0.5489, 0.8951}}},
    {Response::Chebyshev, 1, false, 3, {{0.2471, 0.9660}, {0.4942, 0}}},
    {Response::Chebyshev, 1, false, 4, {{0.1395, 0.9834}, {0.3369, 0.4073}}},
    {Response::Chebyshev, 1, false, 5, {{0.0895, 0.9901}, {0.2342, 0.6119}, {0.2895, 0}}},
    {Response::Chebyshev, 1, false, 6, {{0.0622, 0.9934}, {0.1699, 0.7272}, {0.2321, 0.2662}}},
    {Response::Chebyshev, 1, false, 7, {{0.0457, 0.9953}, {0.1281, 0.7982}, {0.1851, 0.4429}, {0.2054, 0}}},
    {Response::Chebyshev, 1, false, 8, {{0.0350, 0.9965}, {0.0997, 0.8448}, {0.1492, 0.5644}, {0.1760, 0.1982}}},
    {Response::Bessel, 0, false, 2, {{1.1016, 0.6360}}},
    {Response::Bessel, 0, false, 3, {{1.0474, 0.9992}, {1.3227, 0}}},
    {Response::Bessel, 0, false, 4, {{1.3700, 0.4102}, {0.9952, 1.2571}}},
    {Response::Bessel, 0, false, 5, {{1.3808, 0.7179}, {0.9576, 1.4711}, {1.5023, 0}}},
    {Response::Bessel, 0, false, 6, {{1.5716, 0.3209}, {1.3819, 0.9715}, {0.9307, 1.6620}}},
    {Response::Bessel, 0, false, 7, {{1.6120, 0.5892}, {1.3789, 1.1916}, {0.9099, 1.8365}, {1.6844, 0}}},
    {Response::Bessel, 0, false, 8, {{1.7574, 0.2729}, {1.6369, 0.8228}, {1.3738, 1.3884}, {0.8929, 1.9983}}},
    {Response::Bessel, 0, true, 2, {{1.5000, 0.8660}}},
    {Response::Bessel, 0, true, 3, {{1.8389, 1.7544}, {2.3222, 0}}},
    {Response::Bessel, 0, true, 4, {{2.8962, 0.8672}, {2.1038, 2.6574}}},
    {Response::Bessel, 0, true, 5, {{3.3520, 1.7427}, {2.3247, 3.5710}, {3.6467, 0}}},
    {Response::Bessel, 0, true, 6, {{4.2484, 0.8675}, {3.7357, 2.6263}, {2.5159, 4.4927}}},
    {Response::Bessel, 0, true, 7, {{4.7583, 1.7393}, {4.0701, 3.5172}, {2.6857, 5.4207}, {4.9718, 0}}},
    {Response::Bessel, 0, true, 8, {{5.5879, 0.8676}, {5.2048, 2.6162}, {4.3683, 4.4144}, {2.8390, 6.3539}}},
};

TEST(ResponsePrototype, ChebyshevAndBesselMatchThePublishedPoles) {
  for (const PoleTable& t : kPublished) {
    SCOPED_TRACE(responseName(t.response) + " order " + std::to_string(t.order) + (t.besselDelay ? " delay" : ""));
    const std::vector<PrototypeSection> got = prototypeSections({t.response, t.order, t.rippleDb, t.besselDelay});
    ASSERT_EQ(got.size(), t.poles.size());
    // Published order is not rising Q: each published pole must be one section's, to within
    // the rounding of its four decimals.
    for (const Pole& p : t.poles) {
      bool found = false;
      for (const PrototypeSection& s : got) {
        const double sigma = s.firstOrder() ? s.f0 : s.f0 / (2 * s.q);
        const double omega = s.firstOrder() ? 0 : std::sqrt(s.f0 * s.f0 - sigma * sigma);
        found = found || (std::fabs(sigma - p.sigma) < 1.5e-4 && std::fabs(omega - p.omega) < 1.5e-4 &&
                          s.firstOrder() == (p.omega == 0));
      }
      EXPECT_TRUE(found) << "-" << p.sigma << " +- j" << p.omega;
    }
  }
}

TEST(ResponsePrototype, SectionsComeByRisingQWithTheFirstOrderLast) {
  for (const Response r : {Response::Butterworth, Response::Chebyshev, Response::Bessel}) {
    for (int n = 1; n <= 10; ++n) {
      const std::vector<PrototypeSection> s = prototypeSections({r, n, 1, false});
      ASSERT_EQ(static_cast<int>(s.size()), (n + 1) / 2);
      EXPECT_EQ(s.back().firstOrder(), n % 2 == 1);
      for (std::size_t i = 1; i + (n % 2) < s.size(); ++i) EXPECT_LE(s[i - 1].q, s[i].q);
    }
  }
}

TEST(ResponsePrototype, ButterworthPolesLieOnTheUnitCircleAtTheirAngles) {
  for (int n = 1; n <= 10; ++n) {
    std::vector<double> expected;  // Q = 1 / (2 sin theta_k), theta_k = (2k - 1) pi / 2n
    for (int k = 1; k <= n / 2; ++k) expected.push_back(1 / (2 * std::sin((2 * k - 1) * std::numbers::pi / (2 * n))));
    std::sort(expected.begin(), expected.end());
    const std::vector<PrototypeSection> s = prototypeSections({Response::Butterworth, n, 0, false});
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_NEAR(s[k].f0, 1, 1e-12);
      EXPECT_NEAR(s[k].q, expected[k], 1e-12);
    }
    if (n % 2) {
      EXPECT_NEAR(s.back().f0, 1, 1e-12);
    }
    // |H| = 1 / sqrt(1 + x^2n) at every frequency.
    for (const double x : {0.1, 0.7, 1.0, 1.3, 10.0}) {
      EXPECT_NEAR(prototypeMagnitude(s, x, false), 1 / std::sqrt(1 + std::pow(x, 2 * n)), 1e-12);
    }
  }
}

TEST(ResponsePrototype, LinkwitzRileyIsAButterworthSquaredAndItsOutputsSumFlat) {
  for (int n = 2; n <= 10; n += 2) {
    const std::vector<PrototypeSection> lr = prototypeSections({Response::LinkwitzRiley, n, 0, false});
    const std::vector<PrototypeSection> bw = prototypeSections({Response::Butterworth, n / 2, 0, false});
    for (const double x : {0.05, 0.5, 1.0, 2.0, 20.0}) {
      const double b = prototypeMagnitude(bw, x, false);
      EXPECT_NEAR(prototypeMagnitude(lr, x, false), b * b, 1e-12);
    }
    EXPECT_NEAR(prototypeMagnitude(lr, 1, false), 0.5, 1e-12);  // -6 dB at F
    // Low-pass plus high-pass: |H_lp(jx) + H_hp(jx)| = 1 for the orders whose outputs are in
    // phase (n / 2 even: 4, 8); n / 2 odd sums with one inverted.
    for (const double x : {0.1, 0.9, 1.0, 3.0}) {
      std::complex<double> lp = 1, hp = 1;
      const std::complex<double> s(0, x);
      for (const PrototypeSection& p : lr) {  // every section a pair at f0 = 1
        const std::complex<double> d = s * s + s / p.q + 1.0;
        lp /= d;
        hp *= s * s / d;
      }
      const double sum = (n / 2) % 2 ? std::abs(lp - hp) : std::abs(lp + hp);
      EXPECT_NEAR(sum, 1, 1e-9) << "order " << n << " x " << x;
    }
  }
}

TEST(ResponsePrototype, BesselDelayFormPutsTheMinus3DbPointWhereItsTableSays) {
  // -3 dB frequency of the delay-normalised Bessel, in units of 1 / t0 (the handbooks' table).
  const double published[] = {0, 1.0000, 1.3617, 1.7557, 2.1139, 2.4274, 2.7034, 2.9517, 3.1796};
  for (int n = 1; n <= 8; ++n) {
    EXPECT_NEAR(besselHalfPowerFrequency(n), published[n], 2e-4) << n;
    const std::vector<PrototypeSection> s = prototypeSections({Response::Bessel, n, 0, false});
    EXPECT_NEAR(prototypeMagnitude(s, 1, false), 1 / std::numbers::sqrt2, 1e-9) << n;
    // The -3 dB form is the delay form scaled by that frequency, Q kept.
    const std::vector<PrototypeSection> d = prototypeSections({Response::Bessel, n, 0, true});
    ASSERT_EQ(s.size(), d.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      EXPECT_NEAR(s[i].f0 * published[n], d[i].f0, 3e-4 * d[i].f0);
      EXPECT_NEAR(s[i].q, d[i].q, 1e-12);
    }
  }
}

}  // namespace
}  // namespace quorvel
