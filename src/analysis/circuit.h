#pragma once
// A linear circuit of resistors, capacitors and ideal operational amplifiers, driven by one
// voltage source between its input node and ground. Every design is analysed, and exported for
// a circuit simulator, in this form.

#include <string>
#include <vector>

namespace quorvel {

struct CircuitPart {
  enum class Kind { Resistor, Capacitor };
  Kind kind;
  std::string name;  // "R1", "C2", ...: unique in the circuit, a valid netlist name
  std::string role;  // what the part is in the design, e.g. "stage 1 input resistor"
  int nodeA;
  int nodeB;
  float value;  // as the program holds it: kilohms for a resistor, microfarads for a capacitor

  // The value in ohms or farads.
  double siValue() const;
};

// An ideal amplifier: its output node follows whatever makes the two inputs equal.
struct OpAmp {
  std::string name;
  int plus;
  int minus;
  int output;
};

struct Circuit {
  static constexpr int kGround = 0;

  std::vector<std::string> nodeNames{"0"};  // index = node number; node 0 is ground
  std::vector<CircuitPart> parts;
  std::vector<OpAmp> amplifiers;
  int input = kGround;   // driven by the source
  int output = kGround;  // where the response is taken

  int addNode(std::string name);
  void addResistor(std::string role, int a, int b, float kilohms);
  void addCapacitor(std::string role, int a, int b, float microfarads);
  void addOpAmp(int plus, int minus, int output);

  int nodeCount() const { return static_cast<int>(nodeNames.size()); }
  int capacitorCount() const;
};

}  // namespace quorvel
