// The closed-form transfer functions of the designs' sections against the nodal analysis of
// the same circuits: every stage of every design at three C/f points, with ideal and with
// single-pole op-amps, the same sections at random part values, and designed stages with an
// amplifier after them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "analysis/design_circuit.h"
#include "analysis/opamp_needs.h"
#include "analysis/transfer_function.h"
#include "catalogue/design_catalogue.h"
#include "numeric/random_stream.h"
#include "synthesis/filter_design.h"

namespace quorvel {
namespace {

struct At {
  float capacitorC;
  float frequencyHz;
};
constexpr At kPoints[] = {{.01f, 1000}, {1, 100}, {.0047f, 25000}};

// The largest difference of the two functions' coefficients, each written in s / (2 pi nearHz)
// and divided by its denominator's largest coefficient (so that the scale and sign a
// determinant carries drop out), relative to the largest of them.
double coefficientDifference(const RationalFunction& a, const RationalFunction& b, double nearHz) {
  const long double r = 2 * std::numbers::pi_v<long double> * nearHz;
  auto scaled = [r](const Polynomial& p, long double by) {
    std::vector<long double> c;
    long double power = 1;
    for (long double x : p) {
      c.push_back(x * power / by);
      power *= r;
    }
    return c;
  };
  auto leading = [r](const Polynomial& d) {  // the largest scaled coefficient, with its sign
    long double best = 0, power = 1;
    for (long double x : d) {
      if (std::fabs(x * power) > std::fabs(best)) best = x * power;
      power *= r;
    }
    return best;
  };
  long double largest = 0, worst = 0;
  auto compare = [&](const Polynomial& p, const Polynomial& q) {
    const std::vector<long double> x = scaled(p, leading(a.denominator)), y = scaled(q, leading(b.denominator));
    for (std::size_t k = 0; k < std::max(x.size(), y.size()); ++k) {
      const long double u = k < x.size() ? x[k] : 0, v = k < y.size() ? y[k] : 0;
      largest = std::max({largest, std::fabs(u), std::fabs(v)});
      worst = std::max(worst, std::fabs(u - v));
    }
  };
  compare(a.numerator, b.numerator);
  const long double numeratorScale = largest;
  largest = 0;
  const long double numeratorWorst = worst;
  worst = 0;
  compare(a.denominator, b.denominator);
  return static_cast<double>(std::max(numeratorWorst / numeratorScale, worst / largest));
}

// Every pole section of `circuit` in closed form, beside its nodal analysis.
void expectClosedFormsMatchNodal(const DesignCircuit& circuit, double nearHz, double tolerance) {
  ASSERT_EQ(circuit.sectionForms.size(), circuit.poleSections.size());
  for (std::size_t s = 0; s < circuit.poleSections.size(); ++s) {
    SCOPED_TRACE("section " + std::to_string(s + 1));
    const std::optional<RationalFunction> closed = closedFormOf(circuit.sectionForms[s], circuit.poleSections[s]);
    ASSERT_TRUE(closed);
    const RationalFunction nodal = nodalRationalFunction(circuit.poleSections[s], nearHz);
    EXPECT_EQ(closed->denominator.size(), nodal.denominator.size()) << "one natural frequency per capacitor and finite-GBW op-amp";
    EXPECT_LT(coefficientDifference(*closed, nodal, nearHz), tolerance);
  }
}

std::vector<std::optional<SinglePoleOpAmp>> allAt(const DesignCircuit& c, std::optional<SinglePoleOpAmp> model) {
  return std::vector<std::optional<SinglePoleOpAmp>>(c.whole.amplifiers.size(), model);
}

TEST(TransferFunction, ClosedFormOfEveryStageOfEveryDesignIsItsNodalAnalysis) {
  const std::optional<SinglePoleOpAmp> models[] = {
      std::nullopt, SinglePoleOpAmp{1e6}, SinglePoleOpAmp{3e4, 1e3},
      SinglePoleOpAmp{std::numeric_limits<double>::infinity()}};  // A0 alone
  for (const FamilyTable& table : familyTables()) {
    for (const DesignEntry& entry : table.designs) {
      for (const At at : kPoints) {
        SCOPED_TRACE(std::string(entry.label) + " at " + std::to_string(at.capacitorC) + " uF, " +
                     std::to_string(at.frequencyHz) + " Hz");
        const Result<DesignValues> values = designValuesAt(entry, at.capacitorC, at.frequencyHz);
        ASSERT_TRUE(values);
        const DesignCircuit ideal = buildDesignCircuit(entry, *values);
        for (const std::optional<SinglePoleOpAmp>& model : models) {
          SCOPED_TRACE(model ? "GBW " + std::to_string(model->gbwHz) + ", A0 " + std::to_string(model->openLoopGain)
                             : std::string("ideal"));
          expectClosedFormsMatchNodal(withOpAmpModels(ideal, allAt(ideal, model)), at.frequencyHz, 1e-9);
        }
      }
    }
  }
}

// Values far from any design's (each part scaled by 1/4 to 4, op-amps of random GBW), so that
// a term the designs' proportions happen to hide still shows.
TEST(TransferFunction, ClosedFormIsTheNodalAnalysisAtRandomPartValues) {
  for (const FamilyTable& table : familyTables()) {
    for (const DesignEntry& entry : table.designs) {
      SCOPED_TRACE(entry.label);
      const DesignCircuit nominal = buildDesignCircuit(entry, *designValuesAt(entry, .01f, 1000));
      for (std::uint64_t trial = 0; trial < 5; ++trial) {
        RandomStream random(17, trial);
        DesignCircuit c = nominal;
        for (Circuit& section : c.poleSections) {
          for (CircuitPart& p : section.parts) p.value = static_cast<float>(p.value * std::pow(4.0, 2 * random.uniform() - 1));
          for (OpAmp& a : section.amplifiers) {
            if (random.uniform() < 0.5) a.model = SinglePoleOpAmp{1e4 * std::pow(1e3, random.uniform()), 1e3 + 1e6 * random.uniform()};
          }
        }
        expectClosedFormsMatchNodal(c, 1000, 1e-9);
      }
    }
  }
}

// Equal-component stages give the gain their Q sets; more is an amplifier after the last
// stage, in the same section (at even orders: an odd order's first-order stage takes it).
TEST(TransferFunction, ClosedFormOfAStageWithAnAmplifierAfterItIsItsNodalAnalysis) {
  for (const Family family : {Family::LowPass, Family::HighPass}) {
    for (const int order : {4, 10}) {
      FilterRequest asked;
      asked.family = family;
      asked.prototype = {order == 10 ? Response::Bessel : Response::Butterworth, order, 0.5, false};
      asked.topology = Topology::EqualComponent;
      asked.gain = 40;
      const FilterDesign design = designFilter(asked).value();
      SCOPED_TRACE(describeFilter(design));
      ASSERT_TRUE(design.stages.back().afterGain);
      for (const std::optional<SinglePoleOpAmp>& model :
           {std::optional<SinglePoleOpAmp>{}, std::optional{SinglePoleOpAmp{1e6}}, std::optional{SinglePoleOpAmp{3e4, 1e3}}}) {
        SCOPED_TRACE(model ? "GBW " + std::to_string(model->gbwHz) : std::string("ideal"));
        expectClosedFormsMatchNodal(withOpAmpModels(design.circuit, allAt(design.circuit, model)), 1000, 1e-9);
      }
      // Each amplifier its own, so that the stage's and the one after it are told apart.
      std::vector<std::optional<SinglePoleOpAmp>> own;
      for (std::size_t k = 0; k < design.circuit.whole.amplifiers.size(); ++k) own.push_back(SinglePoleOpAmp{1e5 * (k + 1.0)});
      expectClosedFormsMatchNodal(withOpAmpModels(design.circuit, own), 1000, 1e-9);
    }
  }
}

TEST(TransferFunction, SectionsWithoutAClosedFormTakeTheNodalPath) {
  const DesignEntry& entry = *designWithLabel("lpf4chb36");
  DesignCircuit c = buildDesignCircuit(entry, *designValuesAt(entry, .01f, 1000));
  const TransferFunction closed = transferFunctionOf(c, 1000);
  // A section wired other than its form says has none: here a Sallen-Key stage called a
  // multiple-feedback one, and a stage with a part too many.
  EXPECT_FALSE(closedFormOf(SectionForm::MultipleFeedback, c.poleSections[0]));
  Circuit extra = c.poleSections[0];
  extra.addResistor("load", extra.output, Circuit::kGround, 10);
  EXPECT_FALSE(closedFormOf(SectionForm::SallenKey, extra));
  EXPECT_FALSE(closedFormOf(SectionForm::General, c.poleSections[0]));
  c.sectionForms.clear();
  const TransferFunction nodal = transferFunctionOf(c, 1000);
  EXPECT_EQ(nodal.stages.front().denominator.size(), 3u);
  for (double hz : {100.0, 1000.0, 1003.7, 5000.0}) {
    EXPECT_NEAR(nodal.magnitudeAt(hz) / closed.magnitudeAt(hz), 1, 1e-12) << hz;
  }
  ASSERT_EQ(nodal.poles.size(), 2u);
  for (std::size_t s = 0; s < 2; ++s) EXPECT_NEAR(nodal.poles[s].q / closed.poles[s].q, 1, 1e-12);
}

// The value's own readings: a second-order low-pass K w0^2 / (s^2 + (w0 / Q) s + w0^2) in
// cascade with a high-pass s^2 / (s^2 + ...), against their closed forms.
TEST(TransferFunction, ReadsGainsPolesAndZerosOfACascade) {
  const long double w0 = 2 * std::numbers::pi_v<long double> * 1000, q = 2, k = 3;
  const RationalFunction low{{k * w0 * w0}, {w0 * w0, w0 / q, 1}};
  const RationalFunction high{{0, 0, 1}, {w0 * w0 / 4, w0 / 2 / q, 1}};
  const TransferFunction t = transferOfSections({low, high}, false, 1000);
  EXPECT_NEAR(low.dcGain(), 3, 1e-15);
  EXPECT_EQ(low.highFrequencyGain(), 0);
  EXPECT_NEAR(high.highFrequencyGain(), 1, 1e-15);
  EXPECT_NEAR(low.magnitudeAt(1000), k * q, 1e-12);  // |H(j w0)| = K Q
  ASSERT_EQ(t.poles.size(), 2u);
  EXPECT_NEAR(t.poles[0].f0Hz, 1000, 1e-9);
  EXPECT_NEAR(t.poles[0].q, 2, 1e-12);
  EXPECT_NEAR(t.poles[1].f0Hz, 500, 1e-9);
  EXPECT_TRUE(t.stable());
  EXPECT_NEAR(t.magnitudeAt(700), low.magnitudeAt(700) * high.magnitudeAt(700), 1e-12);
  const std::vector<Complex> poles = t.cascade.poles(1000);
  ASSERT_EQ(poles.size(), 4u);
  for (const Complex& p : poles) EXPECT_LT(p.real(), 0);
  const std::vector<Complex> zeros = high.zeros(1000);
  ASSERT_EQ(zeros.size(), 2u);
  for (const Complex& z : zeros) EXPECT_EQ(std::abs(z), 0);
}

}  // namespace
}  // namespace quorvel
