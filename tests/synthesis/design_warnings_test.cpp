#include "synthesis/design_warnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace quorvel {
namespace {

FilterRequest lowPass(Response response, double ripple, int order, double f) {
  FilterRequest r;
  r.prototype = {response, order, ripple, false};
  r.frequencyHz = f;
  return r;
}

std::vector<std::string> warningsOf(const FilterDesign& d) {
  return designWarnings(d, [](const FilterRequest& r) -> std::optional<FilterDesign> {
    const Result<FilterDesign> again = designFilter(r);
    if (!again.ok()) return std::nullopt;
    return again.value();
  });
}

std::string joined(const std::vector<std::string>& notes) {
  std::string text;
  for (const std::string& n : notes) text += n + "\n";
  return text;
}

// The value a warning's cure gives after `option` ("--impedance 1.8 kohm", "--c 360 nF").
double cureValue(const std::string& warning, const std::string& option) {
  const std::size_t at = warning.find(option + " ");
  if (at == std::string::npos) return 0;
  char* end = nullptr;
  const double x = std::strtod(warning.c_str() + at + option.size() + 1, &end);
  const std::string unit(end, std::min<std::size_t>(5, std::strlen(end)));
  if (unit.rfind(" kohm", 0) == 0) return x * 1e3;
  if (unit.rfind(" ohm", 0) == 0) return x;
  if (unit.rfind(" pF", 0) == 0) return x * 1e-12;
  if (unit.rfind(" nF", 0) == 0) return x * 1e-9;
  if (unit.rfind(" uF", 0) == 0) return x * 1e-6;
  return 0;
}

enum class Cure { Impedance, Capacitor, EqualComponent, PositiveFeedback };

// Each hazard is named with its cure, and the design the cure asks for has it no more: the
// 18 pF beside 0.1 uF of a Q 35.8 stage, tens of ohms on an op-amp's output, a band-pass's
// resistors 1,600:1 apart.
TEST(DesignWarnings, NameEachHazardWithACureThatCuresIt) {
  struct Case {
    const char* name;
    FilterRequest asked;
    std::string says;  // the warning begins so
    Cure cure;
    std::string gone;  // no warning after the cure holds this
  };
  const FilterRequest q36 = lowPass(Response::Chebyshev, 3, 10, 10e3);
  FilterRequest bigC = lowPass(Response::Butterworth, 0, 4, 100);
  bigC.capacitorFarads = 10e-6;
  bigC.gain = 10;
  FilterRequest lowZ = lowPass(Response::Butterworth, 0, 3, 1000);
  lowZ.impedanceOhms = 200;
  lowZ.topology = Topology::MultipleFeedback;
  FilterRequest band;
  band.family = Family::BandPass;
  band.topology = Topology::MultipleFeedback;
  band.frequencyHz = 100;
  band.q = 20;
  band.gain = 2;
  const Case cases[] = {
      {"a Q 35.8 stage", q36, "Capacitors below 100 pF (", Cure::Impedance, "below 100 pF"},
      {"a Q 35.8 stage", q36, "Stage 5's capacitors differ ", Cure::EqualComponent, "capacitors differ"},
      {"tens of ohms with --c", bigC, "Resistors below 1 kohm on an op-amp's output (R3 ", Cure::Capacitor, "below 1 kohm"},
      {"multiple feedback at 200 ohm", lowZ, "Resistors below 1 kohm on an op-amp's output (", Cure::Impedance,
       "below 1 kohm"},
      {"a band-pass of Q 20", band, "The resistors differ 1,596:1", Cure::PositiveFeedback, "resistors differ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.says);
    const Result<FilterDesign> d = designFilter(c.asked);
    ASSERT_TRUE(d.ok()) << d.refusal().reason;
    const std::vector<std::string> warnings = warningsOf(d.value());
    const auto w = std::find_if(warnings.begin(), warnings.end(), [&](const std::string& s) { return s.rfind(c.says, 0) == 0; });
    ASSERT_NE(w, warnings.end()) << joined(warnings);
    EXPECT_NE(joined(d.value().notes).find(*w), std::string::npos);  // the report says it
    FilterRequest cured = c.asked;
    switch (c.cure) {
      case Cure::Impedance:
        cured.impedanceOhms = cureValue(*w, "--impedance");
        ASSERT_GT(cured.impedanceOhms, 0) << *w;
        break;
      case Cure::Capacitor:
        cured.capacitorFarads = cureValue(*w, "--c");
        ASSERT_GT(*cured.capacitorFarads, 0) << *w;
        break;
      case Cure::EqualComponent:
        ASSERT_NE(w->find("--topology equal"), std::string::npos) << *w;
        cured.topology = Topology::EqualComponent;
        break;
      case Cure::PositiveFeedback:
        ASSERT_NE(w->find("--topology pfb"), std::string::npos) << *w;
        cured.topology = Topology::PositiveFeedback;
        break;
    }
    const Result<FilterDesign> after = designFilter(cured);
    ASSERT_TRUE(after.ok()) << after.refusal().reason;
    EXPECT_EQ(joined(warningsOf(after.value())).find(c.gone), std::string::npos) << joined(warningsOf(after.value()));
  }
  // A design of usual values warns of nothing.
  const Result<FilterDesign> usual = designFilter(lowPass(Response::Butterworth, 0, 4, 1000));
  ASSERT_TRUE(usual.ok());
  EXPECT_TRUE(warningsOf(usual.value()).empty()) << joined(warningsOf(usual.value()));
}

}  // namespace
}  // namespace quorvel
