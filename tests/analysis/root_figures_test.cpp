// The figures read from the transfer function's roots against the same figures found by a
// magnitude scan of the same response, on every design at three C/f points and on designed
// cascades of every response and order, with ideal and with single-pole op-amps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "analysis/design_circuit.h"
#include "analysis/opamp_needs.h"
#include "analysis/response_figures.h"
#include "analysis/transfer_function.h"
#include "catalogue/design_catalogue.h"
#include "synthesis/filter_design.h"

namespace quorvel {
namespace {

void expectSame(const char* what, std::optional<double> roots, std::optional<double> scan, double floor = 0) {
  ASSERT_EQ(roots.has_value(), scan.has_value()) << what;
  if (!roots) return;
  const double size = std::max({std::fabs(*roots), std::fabs(*scan), floor});
  EXPECT_LE(std::fabs(*roots - *scan), 1e-6 * size) << what << ": roots " << *roots << ", scan " << *scan;
}

void expectSameFigures(const DesignFigures& roots, const DesignFigures& scan) {
  EXPECT_EQ(roots.stable, scan.stable);
  expectSame("gain", roots.gain, scan.gain);
  expectSame("frequency", roots.frequencyHz, scan.frequencyHz);
  expectSame("-3 dB frequency", roots.halfPowerHz, scan.halfPowerHz);
  // A ripple of almost none is held to 1E-6 dB.
  expectSame("ripple", roots.rippleDb, scan.rippleDb, 1);
  expectSame("band Q", roots.bandQ, scan.bandQ);
  // A complete notch leaves rounding: 1E-12 of the gain is none.
  expectSame("notch residual", roots.notchResidual, scan.notchResidual, 1e-6);
}

DesignCircuit withOpAmps(const DesignCircuit& ideal, double gbw) {
  if (gbw == 0) return ideal;
  return withOpAmpModels(ideal, std::vector<std::optional<SinglePoleOpAmp>>(ideal.whole.amplifiers.size(),
                                                                            SinglePoleOpAmp{gbw}));
}

TEST(RootFigures, AreTheScannedFiguresOnEveryDesign) {
  struct At {
    float capacitorC;
    float frequencyHz;
  };
  for (const FamilyTable& table : familyTables()) {
    for (const DesignEntry& entry : table.designs) {
      for (const At at : {At{.01f, 1000}, At{1, 100}, At{.0047f, 25000}}) {
        const DesignCircuit ideal = buildDesignCircuit(entry, *designValuesAt(entry, at.capacitorC, at.frequencyHz));
        for (const double gbw : {0.0, 200 * static_cast<double>(at.frequencyHz)}) {
          SCOPED_TRACE(std::string(entry.label) + " at " + std::to_string(at.capacitorC) + " uF, " +
                       std::to_string(at.frequencyHz) + " Hz, GBW " + std::to_string(gbw));
          const DesignCircuit circuit = withOpAmps(ideal, gbw);
          const TransferFunction h = transferFunctionOf(circuit, at.frequencyHz);
          // A pole pair on the axis itself (hpf4chc36 at .01 uF, 1000 Hz, whose values cancel
          // its damping exactly) makes |H| unbounded there: no scan can read that.
          if (std::any_of(h.poles.begin(), h.poles.end(), [](const PolePair& p) { return std::isinf(p.q); })) continue;
          expectSameFigures(figuresOfTransfer(entry, h, at.frequencyHz), scannedFigures(entry, h, at.frequencyHz));
        }
      }
    }
  }
}

// High orders, where |H|^2 is a ratio of polynomials of degree 10 in w^2: all-pole low-passes
// and all-zero high-passes (read in 1 / w^2) share their turning points between levels.
TEST(RootFigures, AreTheScannedFiguresOnDesignedCascades) {
  constexpr double kF = 1000;
  for (const Family family : {Family::LowPass, Family::HighPass}) {
    for (const Response response : {Response::Butterworth, Response::Chebyshev, Response::Bessel}) {
      for (const int order : {3, 6, 9, 10}) {
        for (const double rippleDb : {0.01, 0.5, 3.0}) {
          if (response != Response::Chebyshev && rippleDb != 0.5) continue;
          FilterRequest asked;
          asked.family = family;
          asked.prototype = {response, order, rippleDb, false};
          asked.frequencyHz = kF;
          asked.gain = 2;
          const FilterDesign design = designFilter(asked).value();
          for (const double gbw : {0.0, 1e7}) {
            SCOPED_TRACE(describeFilter(design) + ", GBW " + std::to_string(gbw));
            const TransferFunction h = transferFunctionOf(withOpAmps(design.circuit, gbw), kF);
            expectSameFigures(figuresOfTransfer(design.claim, h, kF), scannedFigures(design.claim, h, kF));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(RootFigures, GridExtentIsTheScansFirstAndLastFrequency) {
  // The extent found without making the grid against the grid itself: pole pairs whose points
  // stop short of zero (Q below 6 on the default grid) and those that reach past either end of
  // the decades, one or several, on the three grids in use.
  const std::vector<std::vector<PolePair>> poleSets = {
      {},
      {{1000, 0.5}},
      {{1000, 0.7071}},
      {{1000, 5.9}, {1300, 6.1}},
      {{950, 40}, {1000, -3}},
      {{2.5e5, 0.6}},   // its points reach above three decades
      {{1.2, 30}},      // and below
      {{1000, 0.3}, {1000, HUGE_VAL}, {0, 2}},  // none of these has points
  };
  const ScanGrid grids[] = {ScanGrid{}, ScanGrid{40, 1.5, 12, 0.25, 1e-10}, ScanGrid{50, 2, 12, 0.1, 1e-12}};
  for (const ScanGrid& grid : grids) {
    for (std::size_t i = 0; i < poleSets.size(); ++i) {
      SCOPED_TRACE("grid " + std::to_string(grid.pointsPerDecade) + ", poles " + std::to_string(i));
      const MagnitudeScan scan([](double) { return 1.0; }, 1000, poleSets[i], grid);
      const GridExtent e = gridExtent(1000, poleSets[i], grid);
      EXPECT_EQ(e.loHz, scan.frequencies().front());
      EXPECT_EQ(e.hiHz, scan.frequencies().back());
    }
  }
}

}  // namespace
}  // namespace quorvel
