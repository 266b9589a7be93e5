// Noise and headroom against closed forms on 2nd-order Butterworth low-pass sections and on
// the stages of a cascade.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/design_circuit.h"
#include "analysis/exact_values.h"
#include "analysis/headroom.h"
#include "analysis/noise_analysis.h"
#include "analysis/transfer_function.h"
#include "catalogue/design_catalogue.h"

namespace quorvel {
namespace {

DesignValues exactAt(const DesignEntry& e, float c, float f) {
  return exactValues(e, *designValuesAt(e, c, f), f).values;
}

TEST(Noise, InputResistorReachesTheOutputAsTheSignalDoes) {
  // With the input shorted, the input resistor's noise is a voltage sqrt(4 k T R) in series
  // with the input: it reaches the output through H itself. Its share of the integral of a
  // Butterworth low-pass (|H|^2 = G^2 / (1 + (f / fc)^4)) from F/1000 to 10 F is
  // 4 k T R G^2 fc (pi / (2 sqrt 2) - a - 1 / (3 b^3)) to 1E-9, a = 1/1000, b = 10.
  for (const char* label : {"lpf2bw2", "lpf2bw10"}) {
    SCOPED_TRACE(label);
    const DesignEntry& e = *designWithLabel(label);
    const DesignValues v = exactAt(e, .01f, 1000);
    const DesignCircuit c = buildDesignCircuit(e, v);
    const double r1 = c.whole.parts[0].siValue(), fourKT = 4 * kBoltzmann * kNoiseKelvin;
    ASSERT_EQ(c.whole.parts[0].designRole.duty, DesignRole::Duty::InputResistor);
    const RationalFunction h = transferFunctionOf(c, 1000).cascade;
    for (double hz : {10.0, 500.0, 1000.0, 3000.0}) {
      EXPECT_NEAR(noiseDensities(e, v, hz, {})[0] / (std::sqrt(fourKT * r1) * h.magnitudeAt(hz)), 1, 1e-9) << hz;
    }
    const NoiseFigures n = noiseFigures(e, v, 1000, {});
    const double gain = h.magnitudeAt(0), fc = 1000;
    const double a = 1e-3, b = 10;
    const double integral = std::numbers::pi / (2 * std::sqrt(2.0)) - a - 1 / (3 * b * b * b);
    EXPECT_NEAR(n.shares[0].rmsVolts / std::sqrt(fourKT * r1 * gain * gain * fc * integral), 1, 2e-4);
    // The total is the root of the sum of the shares' squares; one share is the largest.
    double sum = 0;
    int largest = 0;
    for (const NoiseShare& s : n.shares) {
      sum += s.rmsVolts * s.rmsVolts;
      largest += s.largest;
      EXPECT_LE(s.rmsVolts, n.rmsVolts);
    }
    EXPECT_NEAR(std::sqrt(sum) / n.rmsVolts, 1, 1e-12);
    EXPECT_EQ(largest, 1);
    EXPECT_EQ(n.shares.size(), 5u);  // four resistors and the op-amp
  }
}

TEST(Noise, OverABandItsInputReferredDensityAndTheFullScaleRatio) {
  // The default band covers each family's pass band; the integral over two adjoining bands
  // adds up (in power) to the one over both; the input-referred density is the output's over
  // |H(F)| (none at a notch), and a full-scale sine's ratio is its rms over the noise's.
  struct Case {
    const char* label;
    double fromHz, toHz;  // the default band at F = 1 kHz
  };
  for (const Case c : {Case{"hpf2bw4", 100, 1e6}, Case{"lpf2bw6", 1, 1e4}, Case{"bandreject6q5", 1, 1e6},
                       Case{"bpfmfb6q8", 1, 1e4}}) {
    SCOPED_TRACE(c.label);
    const DesignEntry& e = *designWithLabel(c.label);
    const DesignCircuit circuit = buildDesignCircuit(e, exactAt(e, .01f, 1000));
    const NoiseBand band = defaultNoiseBand(e.family, 1000);
    EXPECT_DOUBLE_EQ(band.fromHz, c.fromHz);
    EXPECT_DOUBLE_EQ(band.toHz, c.toHz);
    const NoiseFigures whole = noiseFigures(circuit, e.family, 1000, {}, band, 10);
    const double mid = std::sqrt(band.fromHz * band.toHz);
    const NoiseFigures below = noiseFigures(circuit, e.family, 1000, {}, {band.fromHz, mid}, 10);
    const NoiseFigures above = noiseFigures(circuit, e.family, 1000, {}, {mid, band.toHz}, 10);
    EXPECT_NEAR(std::hypot(below.rmsVolts, above.rmsVolts) / whole.rmsVolts, 1, 1e-3);
    const double gainAtF = std::abs(transferFunctionOf(circuit, 1000).cascade.atHz(1000));
    EXPECT_EQ(whole.inputDensityAtF.has_value(), e.family != Family::BandReject);
    if (whole.inputDensityAtF) {
      EXPECT_NEAR(*whole.inputDensityAtF * gainAtF / whole.densityAtF, 1, 1e-9);
    }
    ASSERT_TRUE(whole.signalToNoiseDb);
    EXPECT_NEAR(*whole.signalToNoiseDb, 20 * std::log10(10 / (2 * std::sqrt(2.0)) / whole.rmsVolts), 1e-9);
  }
}

TEST(Noise, OpAmpNoiseScalesWithEnAndIn) {
  // An op-amp's share grows as en for en >> in R and falls to nothing with both at zero.
  const DesignEntry& e = *designWithLabel("bpfmfb6q8");
  const DesignValues v = exactAt(e, .01f, 1000);
  const NoiseFigures quiet = noiseFigures(e, v, 1000, {0, 0});
  const NoiseFigures loud = noiseFigures(e, v, 1000, {20e-9, 0});
  const NoiseFigures louder = noiseFigures(e, v, 1000, {40e-9, 0});
  EXPECT_EQ(quiet.shares.back().rmsVolts, 0);
  EXPECT_NEAR(louder.shares.back().rmsVolts / loud.shares.back().rmsVolts, 2, 1e-9);
  for (std::size_t k = 0; k + 1 < quiet.shares.size(); ++k) {
    EXPECT_NEAR(loud.shares[k].rmsVolts, quiet.shares[k].rmsVolts, 1e-15);  // the resistors' stay
  }
}

TEST(Headroom, EachStagePeaksAsItsPolesSay) {
  // A low-pass stage of DC gain K and pole Q above 1/sqrt 2 peaks at K Q / sqrt(1 - 1/(4 Q^2));
  // in a cascade the first stage's output peaks alone, the second's is the filter's.
  for (const char* label : {"lpf4chd4", "lpf4chb36", "lpf2bw2"}) {
    SCOPED_TRACE(label);
    const DesignEntry& e = *designWithLabel(label);
    const DesignValues v = *designValuesAt(e, .01f, 1000);
    const DesignCircuit c = buildDesignCircuit(e, v);
    const Headroom h = headroomOf(e, v, 1000, 10);
    ASSERT_EQ(h.amplifiers.size(), c.poleSections.size());
    const RationalFunction first = nodalRationalFunction(c.poleSections[0], 1000);
    const PolePair p = transferFunctionOf(c, 1000).poles[0];
    const double k = first.magnitudeAt(0);
    const double want = p.q > 1 / std::sqrt(2.0) ? k * p.q / std::sqrt(1 - 1 / (4 * p.q * p.q)) : k;
    EXPECT_NEAR(h.amplifiers[0].peak.value / want, 1, 1e-6);
    EXPECT_NEAR(h.amplifiers.back().peak.value, h.filterPeak.value, 1e-12);
    EXPECT_FALSE(h.amplifiers.back().aboveFilter);
    EXPECT_EQ(h.amplifiers[0].aboveFilter, c.poleSections.size() > 1 && want > h.filterPeak.value);
    EXPECT_NEAR(h.fullScaleInputVpp, 10 / std::max(want, h.filterPeak.value), 1e-6);
  }
  // lpf4chd4: the first amplifier peaks 5.9 dB above the filter's output and clips first.
  const DesignEntry& d4 = *designWithLabel("lpf4chd4");
  const Headroom h = headroomOf(d4, *designValuesAt(d4, .01f, 1000), 1000, 10);
  EXPECT_TRUE(h.amplifiers[0].aboveFilter);
  EXPECT_EQ(h.firstToClip, 0u);
  EXPECT_NEAR(20 * std::log10(h.amplifiers[0].peak.value / h.filterPeak.value), 5.85, 0.01);
}

}  // namespace
}  // namespace quorvel
