#include "analysis/design_circuit.h"

#include <cmath>
#include <limits>

#include "console/console.h"
#include "console/run_end.h"
#include "design/component_values.h"
#include "design/scale_factor.h"
#include "dialogue/program.h"

namespace quorvel {

namespace {

// A console that nobody watches: the program's computations run on it unchanged, and an
// arithmetic error ends them as it ends a run.
class SilentBackend : public ConsoleBackend {
 public:
  void present(const ScreenBuffer&, Moment) override {}
  Key readKey() override { return Key::of(Key::Kind::EndOfInput); }
  double clockSeconds() override { return 0; }
  void idle(int) override {}
  void beep() override {}
  void discardTypeahead() override {}
};

bool isNormalPositive(float x) { return std::isnormal(x) && x > 0; }

}  // namespace

std::optional<DesignValues> designValuesAt(const DesignEntry& entry, float capacitorC,
                                           float frequencyHz, std::string* error) {
  SilentBackend backend;
  Console console(backend);
  Program program(console);
  program.capacitorC = capacitorC;
  program.frequencyHz = frequencyHz;
  try {
    program.scaleK = computeScaleK(console, frequencyHz, capacitorC);
    computeComponentValues(program, entry);
  } catch (const RunEnd&) {
    const std::string shown = console.screen().text();
    const char* message = shown.find("Division by zero") != std::string::npos
                              ? "Division by zero"
                              : "Overflow";
    if (error) {
      *error = std::string("at this C and f the program stops with \"") + message +
               "\": a value lies beyond binary32 range";
    }
    return std::nullopt;
  }
  DesignValues values;
  values.capacitor = program.capacitorC;
  values.shuntCapacitor = program.shuntCapacitor;
  for (int i = 0; i < entry.coefficientCount; ++i) {
    values.resistors[static_cast<std::size_t>(i)] = program.resistorValues[static_cast<std::size_t>(i)];
    if (!isNormalPositive(program.resistorValues[static_cast<std::size_t>(i)])) {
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
  return entry.coefficientCount / 4;
}

namespace {

std::string stageRole(int stage, int stages, const char* slot) {
  return stages == 1 ? std::string(slot) : "stage " + std::to_string(stage) + " " + slot;
}

// One Sallen-Key stage from node `in`; returns its output node. `r` points to the stage's
// four coefficients' values: gainFeedbackSlot, gainGroundSlot, then series2Slot and
// series1Slot (low-pass) or shuntSlot and feedbackSlot (high-pass).
int addSallenKeyStage(Circuit& c, Family family, const float* r, int in, int stage, int stages,
                      const DesignValues& v, bool lastStage) {
  const std::string n = std::to_string(stage);
  const int junction = c.addNode("a" + n);
  const int plus = c.addNode("p" + n);
  const int minus = c.addNode("m" + n);
  const int out = c.addNode(lastStage ? "out" : "o" + n);
  auto role = [&](const char* slot) { return stageRole(stage, stages, slot); };
  if (family == Family::LowPass) {
    c.addResistor(role("series1Slot"), in, junction, r[3]);
    c.addResistor(role("series2Slot"), junction, plus, r[2]);
    c.addCapacitor(role("feedbackSlot"), junction, out, v.capacitor);
    c.addCapacitor(role("shuntSlot"), plus, Circuit::kGround, v.shuntCapacitor);
  } else {
    c.addCapacitor(role("series1Slot"), in, junction, v.capacitor);
    c.addCapacitor(role("series2Slot"), junction, plus, v.capacitor);
    c.addResistor(role("feedbackSlot"), junction, out, r[3]);
    c.addResistor(role("shuntSlot"), plus, Circuit::kGround, r[2]);
  }
  c.addResistor(role("gainFeedbackSlot"), out, minus, r[0]);
  c.addResistor(role("gainGroundSlot"), minus, Circuit::kGround, r[1]);
  c.addOpAmp(plus, minus, out);
  return out;
}

struct MfbNodes {
  int inputNode;  // the junction of the input, shunt and both capacitors
  int output;
};

// The multiple-feedback band-pass stage from node `in`.
MfbNodes addMfbStage(Circuit& c, int in, float input, float shunt, float feedback, float cap,
                     const std::string& outName) {
  const int x = c.addNode("x");
  const int minus = c.addNode("m1");
  const int out = c.addNode(outName);
  c.addResistor("inputResistorSlot", in, x, input);
  c.addResistor("shuntResistorSlot", x, Circuit::kGround, shunt);
  c.addCapacitor("seriesCapacitorSlot", x, minus, cap);
  c.addCapacitor("feedbackCapacitorSlot", x, out, cap);
  c.addResistor("feedbackResistorSlot", minus, out, feedback);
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
        node = addSallenKeyStage(c, entry.family, r + 4 * (s - 1), node, s, stages, v, s == stages);
      }
      c.output = node;
      break;
    }
    case Family::BandPass: {
      if (entry.coefficientCount == 3) {
        c.output = addMfbStage(c, c.input, r[0], r[1], r[2], v.capacitor, "out").output;
        break;
      }
      // Positive feedback: the input resistor value stands in three places.
      const MfbNodes first = addMfbStage(c, c.input, r[0], r[1], r[0], v.capacitor, "o1");
      const int minus = c.addNode("m2");
      const int out = c.addNode("out");
      c.addResistor("couplingResistorSlot", first.output, minus, r[0]);
      c.addResistor("secondFeedbackResistorSlot", minus, out, r[3]);
      c.addOpAmp(Circuit::kGround, minus, out);
      c.addResistor("positiveFeedbackResistorSlot", out, first.inputNode, r[2]);
      c.output = out;
      break;
    }
    case Family::BandReject: {
      const MfbNodes first = addMfbStage(c, c.input, r[0], r[1], r[2], v.capacitor, "o1");
      const int minus = c.addNode("m2");
      const int out = c.addNode("out");
      c.addResistor("inputSummingResistorSlot", c.input, minus, r[3]);
      c.addResistor("couplingResistorSlot", first.output, minus, r[4]);
      c.addResistor("secondFeedbackResistorSlot", minus, out, r[5]);
      c.addOpAmp(Circuit::kGround, minus, out);
      c.output = out;
      break;
    }
  }
  return c;
}

}  // namespace

DesignCircuit buildDesignCircuit(const DesignEntry& entry, const DesignValues& values) {
  DesignCircuit design{wholeCircuit(entry, values), {}};
  const int stages = sallenKeyStageCount(entry);
  if (stages == 0) {
    design.poleSections.push_back(design.whole);
    return design;
  }
  for (int s = 1; s <= stages; ++s) {
    Circuit stage;
    stage.input = stage.addNode("in");
    stage.output = addSallenKeyStage(stage, entry.family, values.resistors.data() + 4 * (s - 1),
                                     stage.input, s, stages, values, true);
    design.poleSections.push_back(stage);
  }
  return design;
}

}  // namespace quorvel
