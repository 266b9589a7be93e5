#include "analysis/circuit.h"

#include <cmath>
#include <utility>

namespace quorvel {

double CircuitPart::siValueOf(Kind kind, float value) {
  return kind == Kind::Resistor ? static_cast<double>(value) * 1e3 : static_cast<double>(value) * 1e-6;
}

int Circuit::addNode(std::string name) {
  nodeNames.push_back(std::move(name));
  return nodeCount() - 1;
}

namespace {

int countOf(const std::vector<CircuitPart>& parts, CircuitPart::Kind kind) {
  int n = 0;
  for (const CircuitPart& p : parts) n += p.kind == kind ? 1 : 0;
  return n;
}

// "R3": the letter, then the count. Appended rather than written as "R" + std::to_string(n),
// which g++ 12 at -O3 flags with a false -Wrestrict.
std::string partName(char letter, std::size_t number) {
  std::string name(1, letter);
  name += std::to_string(number);
  return name;
}

}  // namespace

void Circuit::addResistor(std::string role, int a, int b, float kilohms) {
  const std::string name = partName('R', countOf(parts, CircuitPart::Kind::Resistor) + 1);
  parts.push_back({CircuitPart::Kind::Resistor, name, std::move(role), a, b, kilohms});
}

void Circuit::addCapacitor(std::string role, int a, int b, float microfarads) {
  const std::string name = partName('C', countOf(parts, CircuitPart::Kind::Capacitor) + 1);
  parts.push_back({CircuitPart::Kind::Capacitor, name, std::move(role), a, b, microfarads});
}

void Circuit::addOpAmp(int plus, int minus, int out) {
  amplifiers.push_back({partName('E', amplifiers.size() + 1), plus, minus, out, std::nullopt});
}

int Circuit::capacitorCount() const { return countOf(parts, CircuitPart::Kind::Capacitor); }

int Circuit::amplifierPoleCount() const {
  int n = 0;
  for (const OpAmp& a : amplifiers) n += a.model && std::isfinite(a.model->gbwHz) ? 1 : 0;
  return n;
}

void Circuit::setOpAmpModel(const std::optional<SinglePoleOpAmp>& model) {
  for (OpAmp& a : amplifiers) a.model = model;
}

}  // namespace quorvel
