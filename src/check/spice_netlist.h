#pragma once
// A design's circuit as a netlist that ngspice runs as it is: the parts with the values the
// program computes (the result screen's rounded labels as comments), each op-amp as a
// voltage-controlled voltage source of high gain, an .ac sweep over six decades and a .control
// block that measures and prints the -3 dB frequency (low-pass, high-pass), the centre
// (band-pass) or the notch (band-reject).

#include <functional>
#include <optional>
#include <string>

#include "analysis/design_circuit.h"
#include "design/design_entry.h"

namespace quorvel {

inline constexpr double kSpiceOpAmpGain = 1e9;
inline constexpr int kSpicePointsPerDecade = 2000;

// Which value set a netlist holds, where it is not the program's own: its name ("exact",
// "E96"), what it is, and the significant digits its values are printed with.
struct NetlistValueSet {
  std::string name;
  std::string description;
  int digits;
};

// With `opAmp`, every op-amp is that single-pole model in plain elements instead: a
// transconductance of 1 mS into a resistor of A0 / 1 mS and a capacitor that put the pole at
// GBW / A0, buffered by a unity-gain voltage source. A high-pass's gain is then read at 100 F,
// as the nodal analysis reads it.
std::string spiceNetlist(const DesignEntry& entry, float capacitorC, float frequencyHz,
                         const DesignValues& values,
                         const std::optional<NetlistValueSet>& set = std::nullopt,
                         const std::optional<SinglePoleOpAmp>& opAmp = std::nullopt);

// Any circuit's elements as such a netlist holds them: the source V1 at its input, every part
// with a comment of its role and `valueComment(part)` above it (its value in SI units; with
// `digits`, a resistor's value rounded to that many significant digits), then every op-amp as
// a source of high gain or, with `opAmp`, that single-pole model.
std::string spiceElements(const Circuit& circuit, const std::function<std::string(const CircuitPart&)>& valueComment,
                          std::optional<int> digits, const std::optional<SinglePoleOpAmp>& opAmp);

// A number as a netlist writes it (%.10g).
std::string spiceNumber(double x);

// The name of the measurement the netlist prints, as ngspice shows it ("f_3db = 1.000346e+03").
std::string spiceMeasureName(const DesignEntry& entry);

}  // namespace quorvel
