#include "analysis/design_circuit.h"

#include <cmath>
#include <limits>

#include "design/component_order.h"

namespace quorvel {

namespace {

bool isNormalPositive(float x) { return std::isnormal(x) && x > 0; }

}  // namespace

std::optional<DesignValues> designValuesAt(const DesignEntry& entry, float capacitorC,
                                           float frequencyHz, std::string* error) {
  const Computed<DesignValues> computed = designValuesFor(entry, capacitorC, frequencyHz);
  if (!computed.ok()) {
    if (error) {
      *error = "at this C and f the program stops with \"" +
               std::string(faultName(computed.error().fault)) +
               "\": a value lies beyond binary32 range";
    }
    return std::nullopt;
  }
  const DesignValues& values = computed.value();
  for (int i = 0; i < entry.coefficientCount; ++i) {
    if (!isNormalPositive(values.resistors[static_cast<std::size_t>(i)])) {
      if (error) {
        *error = "at this C and f the component values underflow binary32 (the program would "
                 "show resistors of 0 K)";
      }
      return std::nullopt;
    }
  }
  return values;
}

int sallenKeyStageCount(const DesignEntry& entry) {
  if (entry.family != Family::LowPass && entry.family != Family::HighPass) return 0;
  return entry.coefficientCount / kResistorsPerStage;
}

namespace {

// A part's role in an engineer's words; "stage N " in front when the design has several stages.
std::string stageRole(int stage, int stages, const char* part) {
  return stages == 1 ? std::string(part) : "stage " + std::to_string(stage) + " " + part;
}

// One Sallen-Key stage from node `in`; returns its output node. `r` points to the stage's
// four resistor values in the family's component order.
int addSallenKeyStage(Circuit& c, Family family, const float* r, int in, int stage, int stages,
                      const DesignValues& v, bool lastStage) {
  using namespace sallen_key;
  const std::string n = std::to_string(stage);
  const int junction = c.addNode("a" + n);
  const int plus = c.addNode("p" + n);
  const int minus = c.addNode("m" + n);
  const int out = c.addNode(lastStage ? "out" : "o" + n);
  auto role = [&](const char* part) { return stageRole(stage, stages, part); };
  if (family == Family::LowPass) {
    c.addResistor(role("input resistor"), in, junction, r[lowPassInput]);
    c.addResistor(role("second series resistor"), junction, plus, r[lowPassSecondSeries]);
    c.addCapacitor(role("feedback capacitor"), junction, out, v.capacitor);
    c.addCapacitor(role("ground capacitor"), plus, Circuit::kGround, v.shuntCapacitor);
  } else {
    c.addCapacitor(role("input capacitor"), in, junction, v.capacitor);
    c.addCapacitor(role("second series capacitor"), junction, plus, v.capacitor);
    c.addResistor(role("feedback resistor"), junction, out, r[highPassFeedback]);
    c.addResistor(role("ground resistor"), plus, Circuit::kGround, r[highPassGround]);
  }
  c.addResistor(role("gain feedback resistor"), out, minus, r[gainFeedback]);
  c.addResistor(role("gain ground resistor"), minus, Circuit::kGround, r[gainGround]);
  c.addOpAmp(plus, minus, out);
  return out;
}

struct MfbNodes {
  int inputNode;  // the junction of the input, shunt and both capacitors
  int output;
};

// The multiple-feedback band-pass stage from node `in`; `stage` is "" for a design of one
// stage, else "stage 1 ".
MfbNodes addMfbStage(Circuit& c, int in, float input, float shunt, float feedback, float cap,
                     const std::string& outName, const std::string& stage) {
  const int x = c.addNode("x");
  const int minus = c.addNode("m1");
  const int out = c.addNode(outName);
  c.addResistor(stage + "input resistor", in, x, input);
  c.addResistor(stage + "ground resistor", x, Circuit::kGround, shunt);
  c.addCapacitor(stage + "series capacitor", x, minus, cap);
  c.addCapacitor(stage + "feedback capacitor", x, out, cap);
  c.addResistor(stage + "feedback resistor", minus, out, feedback);
  c.addOpAmp(Circuit::kGround, minus, out);
  return {x, out};
}

Circuit wholeCircuit(const DesignEntry& entry, const DesignValues& v) {
  Circuit c;
  c.input = c.addNode("in");
  const float* r = v.resistors.data();
  switch (entry.family) {
    case Family::LowPass:
    case Family::HighPass: {
      const int stages = sallenKeyStageCount(entry);
      int node = c.input;
      for (int s = 1; s <= stages; ++s) {
        node = addSallenKeyStage(c, entry.family, r + kResistorsPerStage * (s - 1), node, s,
                                 stages, v, s == stages);
      }
      c.output = node;
      break;
    }
    case Family::BandPass: {
      if (entry.coefficientCount == 3) {
        c.output = addMfbStage(c, c.input, r[mfb::input], r[mfb::ground], r[mfb::feedback],
                               v.capacitor, "out", "")
                       .output;
        break;
      }
      // Positive feedback: the input resistor value stands in three places.
      using namespace positive_feedback;
      const MfbNodes first =
          addMfbStage(c, c.input, r[input], r[ground], r[input], v.capacitor, "o1", "stage 1 ");
      const int minus = c.addNode("m2");
      const int out = c.addNode("out");
      c.addResistor("stage 2 coupling resistor", first.output, minus, r[input]);
      c.addResistor("stage 2 feedback resistor", minus, out, r[secondFeedback]);
      c.addOpAmp(Circuit::kGround, minus, out);
      c.addResistor("positive feedback resistor", out, first.inputNode, r[positiveFeedback]);
      c.output = out;
      break;
    }
    case Family::BandReject: {
      using namespace band_reject;
      const MfbNodes first = addMfbStage(c, c.input, r[input], r[ground], r[feedback],
                                         v.capacitor, "o1", "stage 1 ");
      const int minus = c.addNode("m2");
      const int out = c.addNode("out");
      c.addResistor("stage 2 summing input resistor", c.input, minus, r[summingInput]);
      c.addResistor("stage 2 coupling resistor", first.output, minus, r[coupling]);
      c.addResistor("stage 2 feedback resistor", minus, out, r[secondFeedback]);
      c.addOpAmp(Circuit::kGround, minus, out);
      c.output = out;
      break;
    }
  }
  return c;
}

}  // namespace

DesignCircuit buildDesignCircuit(const DesignEntry& entry, const DesignValues& values) {
  DesignCircuit design{wholeCircuit(entry, values), {}, {}};
  const int stages = sallenKeyStageCount(entry);
  if (stages == 0) {
    design.poleSections.push_back(design.whole);
    design.sectionForms.push_back(entry.family == Family::BandReject ? SectionForm::TwoAmplifierBandReject
                                  : entry.coefficientCount == 3      ? SectionForm::MultipleFeedback
                                                                     : SectionForm::PositiveFeedbackBandPass);
    return design;
  }
  for (int s = 1; s <= stages; ++s) {
    Circuit stage;
    stage.input = stage.addNode("in");
    stage.output = addSallenKeyStage(stage, entry.family,
                                     values.resistors.data() + kResistorsPerStage * (s - 1),
                                     stage.input, s, stages, values, true);
    design.poleSections.push_back(stage);
    design.sectionForms.push_back(SectionForm::SallenKey);
  }
  return design;
}

}  // namespace quorvel
