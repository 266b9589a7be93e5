// Exact values: every design's set realises its label (gain, frequency, ripple or Q within
// 0.1 %, every pole pair stable) by the nodal analysis of exactly the rounded values, at three
// different C and f.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "catalogue/design_catalogue.h"
#include "analysis/design_check.h"
#include "analysis/exact_values.h"
#include "analysis/standard_values.h"
#include "analysis/value_sets.h"
#include "numeric/filter_prototype.h"

namespace quorvel {
namespace {

TEST(ExactValues, EveryDesignRealisesItsLabel) {
  struct Point {
    float c, f;
  };
  // The third point has a scale factor so small that the program's open-circuit resistor
  // (hpf2bw1) no longer stands open.
  for (const Point point : {Point{1, 100}, Point{.0047f, 2200}, Point{1000, 1e6f}}) {
    int designs = 0;
    for (const FamilyTable& table : familyTables()) {
      for (const DesignEntry& entry : table.designs) {
        SCOPED_TRACE(std::string(entry.label) + " at f " + std::to_string(point.f));
        const auto values = designValuesAt(entry, point.c, point.f);
        ASSERT_TRUE(values);
        const ExactValues exact = exactValues(entry, *values, point.f);
        EXPECT_TRUE(exact.realisable);
        for (int i = 0; i < entry.coefficientCount; ++i) {
          const float v = exact.values.resistors[static_cast<std::size_t>(i)];
          EXPECT_TRUE(v > 0 && std::isfinite(v)) << "resistor " << i;
          if (!(entry.openCircuit && entry.openCircuit->resistor == i)) {
            EXPECT_FLOAT_EQ(v, static_cast<float>(roundSignificant(v, kExactDigits)));
          }
        }
        const DesignCheck check = checkDesign(entry, exact.values, point.f);
        EXPECT_TRUE(check.figures.stable);
        EXPECT_LE(std::fabs(check.gainError), 1e-3);
        EXPECT_LE(std::fabs(check.frequencyError), 1e-3);
        if (check.rippleError) {
          EXPECT_LE(std::fabs(*check.rippleError), 1e-3);
        }
        if (check.qError) {
          EXPECT_LE(std::fabs(*check.qError), 1e-3);
        }
        ++designs;
      }
    }
    EXPECT_EQ(designs, 117);
  }
}

TEST(ExactValues, ADesignThatMeetsItsLabelKeepsItsGainResistors) {
  // lpf2bw6 has the gain right (1 + 16 / 3.2) and its cutoff 15 % low: only the two frequency
  // resistors change.
  const DesignEntry* entry = designWithLabel("lpf2bw6");
  const auto values = designValuesAt(*entry, 1, 100);
  const ExactValues exact = exactValues(*entry, *values, 100);
  EXPECT_EQ(exact.values.resistors[0], values->resistors[0]);
  EXPECT_EQ(exact.values.resistors[1], values->resistors[1]);
  EXPECT_NE(exact.values.resistors[2], values->resistors[2]);
  EXPECT_TRUE(exact.notes.empty());
}

TEST(ExactValues, MovesTheGainSplitWhereAStageCannotTakeItsShare) {
  // lpf4chd4 with its stage gains changed to 1.2 and 3.33: with equal capacitors a stage
  // reaches Q only at a gain of at least 2 - 1 / (4 Q^2), so the 1.2 stage must take more.
  DesignEntry entry = *designWithLabel("lpf4chd4");
  entry.coefficients[0] = 0.2f * entry.coefficients[1];
  entry.coefficients[4] = 2.3333333f * entry.coefficients[5];
  const auto values = designValuesAt(entry, 1, 100);
  const ExactValues exact = exactValues(entry, *values, 100);
  EXPECT_TRUE(exact.realisable);
  ASSERT_EQ(exact.notes.size(), 1u);
  EXPECT_NE(exact.notes[0].find("split"), std::string::npos) << exact.notes[0];
  ASSERT_EQ(exact.targets.size(), 2u);
  EXPECT_NEAR(exact.targets[0].gain * exact.targets[1].gain, 4, 1e-9);
  const DesignCheck check = checkDesign(entry, exact.values, 100);
  EXPECT_TRUE(check.figures.stable);
  EXPECT_LE(check.worstError(), 1e-3);
}

TEST(ExactValues, SaysWhyWhenNoPositiveResistorsReachTheLabel) {
  // An equal-capacitor low-pass stage of gain K reaches Q only up to 1 / (2 sqrt(2 - K)):
  // 0.559 at a gain of 1.2, where a Butterworth stage needs 0.707. The nearest it gives is that
  // most Q, at the label's f0 and gain.
  DesignEntry entry = *designWithLabel("lpf2bw2");
  entry.gain = 1.2f;
  const auto values = designValuesAt(entry, 1, 100);
  const ExactValues exact = exactValues(entry, *values, 100);
  EXPECT_FALSE(exact.realisable);
  ASSERT_FALSE(exact.notes.empty());
  EXPECT_NE(exact.notes[0].find("only at a gain of at least"), std::string::npos) << exact.notes[0];
  const DesignCheck check = checkDesign(entry, exact.values, 100);
  EXPECT_TRUE(check.figures.stable);
  EXPECT_NEAR(check.figures.poles.at(0).q, 1 / (2 * std::sqrt(0.8)), 1e-4);
  EXPECT_NEAR(check.figures.poles.at(0).f0Hz, 100, 1e-3);
  EXPECT_NEAR(check.figures.gain, 1.2, 1e-5);
}

TEST(ValueSets, SetsAskedForTogetherAreEachAsTheirOwnValuesGiveThem) {
  // A series before the exact set and after it, so that the exact values solved for the one
  // serve the others; with snapTable the series snap the table and say nothing of the label.
  // lpf2bw2 at a gain of 1.2 cannot reach its label: the exact set's notes say why.
  DesignEntry unreachable = *designWithLabel("lpf2bw2");
  unreachable.gain = 1.2f;
  const auto same = [](const DesignValues& a, const DesignValues& b) {
    return a.resistors == b.resistors && a.capacitor == b.capacitor && a.shuntCapacitor == b.shuntCapacitor;
  };
  for (const DesignEntry& entry : {*designWithLabel("lpf2bw6"), *designWithLabel("bpfmfb2q3"), unreachable}) {
    const DesignValues table = *designValuesAt(entry, .01f, 1000);
    const ExactValues exact = exactValues(entry, table, 1000);
    const std::vector<ValueSetName> names{*valueSetNamed("E24"), *valueSetNamed("table"), *valueSetNamed("exact"),
                                          *valueSetNamed("E96")};
    for (const bool snapTable : {false, true}) {
      SCOPED_TRACE(std::string(entry.label) + (snapTable ? " snapping the table" : ""));
      const std::vector<ValueSet> sets = valueSets(entry, table, 1000, names, snapTable);
      ASSERT_EQ(sets.size(), names.size());
      for (std::size_t i = 0; i < sets.size(); ++i) EXPECT_EQ(sets[i].name.text(), names[i].text());
      EXPECT_TRUE(same(sets[1].values, table));
      EXPECT_TRUE(sets[1].realisable && sets[1].notes.empty());
      EXPECT_TRUE(same(sets[2].values, exact.values));
      EXPECT_EQ(sets[2].realisable, exact.realisable);
      EXPECT_EQ(sets[2].notes, exact.notes);
      for (const std::size_t i : {0u, 3u}) {
        const DesignValues& from = snapTable ? table : exact.values;
        EXPECT_TRUE(same(sets[i].values, snapToSeries(entry, from, 1000, names[i].series).values)) << names[i].text();
        EXPECT_EQ(sets[i].realisable, snapTable || exact.realisable);
        EXPECT_EQ(sets[i].notes.empty(), snapTable || exact.notes.empty());
      }
    }
  }
}

TEST(FilterPrototype, StagesMatchTheKnownPoleTables) {
  // 4th-order Butterworth: Q 0.5412 and 1.3066 at f0 1; 2nd-order 0.5 dB Chebyshev: f0 1.2313,
  // Q 0.8637; 4th-order 1 dB Chebyshev: (0.5286, 0.7845) and (0.9932, 3.5590).
  const auto bw = prototypeStages(4, std::nullopt);
  EXPECT_NEAR(bw[0].q, 0.541196, 1e-6);
  EXPECT_NEAR(bw[1].q, 1.306563, 1e-6);
  EXPECT_NEAR(bw[1].f0, 1, 1e-12);
  const auto ch2 = prototypeStages(2, 0.5);
  EXPECT_NEAR(ch2[0].f0, 1.2313, 1e-4);
  EXPECT_NEAR(ch2[0].q, 0.8637, 1e-4);
  const auto ch4 = prototypeStages(4, 1.0);
  EXPECT_NEAR(ch4[0].f0, 0.5286, 1e-4);
  EXPECT_NEAR(ch4[0].q, 0.7845, 1e-4);
  EXPECT_NEAR(ch4[1].f0, 0.9932, 1e-4);
  EXPECT_NEAR(ch4[1].q, 3.5590, 1e-4);
}

}  // namespace
}  // namespace quorvel
