// The design model on its own: the scale factor, the component values, the open-circuit
// resistor, the display rounding and the typed errors that say at which step they arose.

#include <gtest/gtest.h>

#include "catalogue/component_order.h"
#include "catalogue/component_values.h"
#include "catalogue/design_catalogue.h"
#include "catalogue/display_rounding.h"
#include "catalogue/scale_factor.h"

namespace quorvel {
namespace {

// The expected values bear out the bands: three decimals below 1, two from 1 to 10, one up to 100,
// none up to 1000, and whole numbers by truncation above that. Negative values of every size shown
// take the lowest band, so -1234.5678 keeps three decimals while 1234.7 becomes 1234.
TEST(RoundForDisplay, KeepsTheDigitsOfItsBandFromTheStoredValue) {
  struct Case {
    float value;
    float shown;
  };
  const Case cases[] = {
      {53.85f, 53.8f},   // held as 53.849998...: scaled in extended precision, not 53.9
      {1.115f, 1.12f},   // held as 1.1150000095...
      {1.005f, 1},       // held as 1.0049999...
      {1234.7f, 1234},   // cut off, not rounded
      {0.9996f, 1},      {99.96f, 100},     {999.5f, 1000},     {0.0005f, 0.001f},
      {0.5305f, 0.53f},  {0.0004f, 0},      {-0.0004f, 0},      {-0.0006f, -0.001f},
      {-7.0f, -7},       {-1234.5678f, -1234.568f},             {2.25f, 2.25f},
      {11.3f, 11.3f},    {999.4f, 999},     {8.66f, 8.66f},
      {2249999872.0f, 2249999872.0f},       {3.4e38f, 3.4e38f},
  };
  // The comparison is exact, so a result one float step off fails. Zero is the exception: -0
  // equals 0, so the sign of a rounded -0.0004 is not checked.
  for (const auto& c : cases) EXPECT_EQ(roundForDisplay(c.value), c.shown) << "value " << c.value;
}

TEST(ScaleFactor, IsOneHundredOverFTimesCStoredOnce) {
  struct Case {
    float c, f, k;
  };
  // With C = 0.01 and f = 1000, f x C is 10 and K is 100 / 10 = 10. A negative C is not refused at
  // this step; its sign passes into K.
  const Case cases[] = {
      {1.0f, 100.0f, 1.0f},
      {0.01f, 1000.0f, 10.0f},
      {0.0047f, 1000.0f, 21.276596f},  // the single nearest 21.2765957
      {-0.01f, 1000.0f, -10.0f},
  };
  for (const auto& c : cases) {
    // The frequency comes first here and C second, the reverse of the order in the table above and
    // in designValuesFor.
    const Result<float> k = computeScaleK(c.f, c.c);
    ASSERT_TRUE(k.ok()) << c.c << " " << c.f;
    EXPECT_EQ(k.value(), c.k) << c.c << " " << c.f;
  }
}

TEST(ScaleFactor, AZeroProductOrAKBeyondSinglePrecisionIsAnErrorOfTheScaleStep) {
  struct Case {
    float c, f;
    ArithmeticFault fault;
  };
  // A product of exactly zero is a division by zero, while a tiny one is an overflow: 1e-20 x
  // 1e-20 gives K = 100 / 1e-40 = 1e42, past the float limit of about 3.4e38.
  const Case cases[] = {
      {0, 1000, ArithmeticFault::DivisionByZero},
      {1, 0, ArithmeticFault::DivisionByZero},
      {0, 0, ArithmeticFault::DivisionByZero},
      {1e-20f, 1e-20f, ArithmeticFault::Overflow},
      {1e-30f, 1e-30f, ArithmeticFault::Overflow},  // f x C is not zero in extended precision
  };
  for (const auto& c : cases) {
    const Result<float> k = computeScaleK(c.f, c.c);
    ASSERT_FALSE(k.ok()) << c.c << " " << c.f;
    EXPECT_EQ(k.refusal().field, Field::ScaleFactor) << c.c << " " << c.f;
    EXPECT_EQ(k.refusal().fault, c.fault) << c.c << " " << c.f;
  }
}

// Only the capacitor multiple varies between tests. The coefficients agree with the stated gain, 1
// + 16 / 3.2 = 6, and give short products at K = 10, so the results can be compared exactly.
DesignEntry lowPassEntry(int capacitorMultiple) {
  return DesignEntry{.label = "test",
                     .family = Family::LowPass,
                     .typeChoice = 1,
                     .rippleDb = std::nullopt,
                     .gain = 6.0f,
                     .q = std::nullopt,
                     .coefficients = {16.0f, 3.2f, 2.25f, 0.625f},
                     .coefficientCount = 4,
                     .capacitorMultiple = capacitorMultiple,
                     .openCircuit = std::nullopt};
}

TEST(ComponentValues, ResistorsAreCoefficientTimesKAndTheShuntIsCOrTwiceC) {
  const Result<DesignValues> twice = computeComponentValues(lowPassEntry(2), 10.0f, 0.0123456f);
  ASSERT_TRUE(twice.ok());
  EXPECT_EQ(twice.value().resistors[sallen_key::gainFeedback], 160.0f);
  EXPECT_EQ(twice.value().resistors[sallen_key::gainGround], 32.0f);
  EXPECT_EQ(twice.value().resistors[sallen_key::lowPassSecondSeries], 22.5f);
  EXPECT_EQ(twice.value().resistors[sallen_key::lowPassInput], 6.25f);
  EXPECT_EQ(twice.value().capacitor, 0.0123456f);
  EXPECT_EQ(twice.value().shuntCapacitor, 0.0246912f);

  // Negative K and C go through with their signs, so this step does no range checking of its own.
  const Result<DesignValues> once = computeComponentValues(lowPassEntry(1), -10.0f, -0.01f);
  ASSERT_TRUE(once.ok());
  EXPECT_EQ(once.value().resistors[sallen_key::gainFeedback], -160.0f);
  EXPECT_EQ(once.value().shuntCapacitor, -0.01f);
  // Values are kept as computed: rounding is the result screen's, where a value is shown.
  const Result<DesignValues> unrounded = computeComponentValues(lowPassEntry(1), 1.234567f, 1);
  ASSERT_TRUE(unrounded.ok());
  EXPECT_EQ(unrounded.value().resistors[sallen_key::gainFeedback], 16 * 1.234567f);  // not 19.8
}

// K enters twice: the reference resistor is stored as 2.25 x 10 = 22.5, then multiplied by K again
// and by the factor. The expected 2.25e11 therefore corresponds to a factor of 1e9.
TEST(ComponentValues, TheOpenResistorIsTheFactorTimesItsReferenceAsStoredTimesK) {
  const DesignEntry& hpf2bw1 = *designWithLabel("hpf2bw1");
  const Result<DesignValues> v = computeComponentValues(hpf2bw1, 10.0f, 0.01f);
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(v.value().resistors[sallen_key::gainFeedback], 22.5f);
  EXPECT_EQ(v.value().resistors[sallen_key::gainGround], 2.25e11f);
}

TEST(ComponentValues, AValueBeyondSinglePrecisionIsAnOverflowOfTheComponentStep) {
  struct Case {
    const char* what;
    DesignEntry entry;
    float k, c;
  };
  // The first case gives 16 x 1e38 and the second 2 x 3e38, both past the float limit. In the
  // third the reference resistor itself fits, at 2.25e18; only the further multiplication by K and
  // the factor overflows.
  const Case cases[] = {
      {"a resistor", lowPassEntry(1), 1e38f, 1},
      {"2 x C", lowPassEntry(2), 1, 3e38f},
      {"the open resistor", *designWithLabel("hpf2bw1"), 1e18f, 1},
  };
  for (const Case& c : cases) {
    const Result<DesignValues> v = computeComponentValues(c.entry, c.k, c.c);
    ASSERT_FALSE(v.ok()) << c.what;
    EXPECT_EQ(v.refusal().field, Field::ComponentValue) << c.what;
    EXPECT_EQ(v.refusal().fault, ArithmeticFault::Overflow) << c.what;
  }
  // C alone is never computed, so C near the top of the range is fine with one C.
  EXPECT_TRUE(computeComponentValues(lowPassEntry(1), 1, 3e38f).ok());
}

TEST(DesignValues, RunTheScaleFactorThenTheComponentsAndPassTheFirstErrorOn) {
  const DesignEntry entry = lowPassEntry(2);
  const Result<DesignValues> v = designValuesFor(entry, 0.01f, 1000);
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(v.value().resistors[sallen_key::lowPassInput], 6.25f);
  const Refusal zero = designValuesFor(entry, 0, 1000).refusal();
  EXPECT_EQ(zero.field, Field::ScaleFactor);
  EXPECT_EQ(zero.fault, ArithmeticFault::DivisionByZero);
  // Here f x C is 1e-36, so K = 1e38 still fits and the scale step succeeds. The overflow comes
  // one step later, at 16 x 1e38, which is why the field differs from the zero case.
  const Refusal overflow = designValuesFor(entry, 1e-18f, 1e-18f).refusal();
  EXPECT_EQ(overflow.field, Field::ComponentValue);
  EXPECT_EQ(overflow.fault, ArithmeticFault::Overflow);
}

TEST(DesignCatalogue, FindsEveryDesignByItsLabelAndNothingElse) {
  int designs = 0;
  for (const FamilyTable& table : familyTables()) {
    for (const DesignEntry& entry : table.designs) {
      // Comparing addresses requires the lookup to return the table's own entry, not a copy, and
      // makes a label used twice fail for at least one of its entries.
      EXPECT_EQ(designWithLabel(entry.label), &entry) << entry.label;
      EXPECT_EQ(entry.family, table.family) << entry.label;
      ++designs;
    }
  }
  // The total is pinned, so adding or removing a design means changing this number too.
  EXPECT_EQ(designs, 117);
  EXPECT_EQ(designWithLabel("lpf2bw3"), nullptr);
  EXPECT_EQ(designWithLabel(""), nullptr);
}

}  // namespace
}  // namespace quorvel
