#pragma once
// A design's circuit as a netlist that ngspice runs as it is: the parts with the values the
// program computes (the result screen's rounded labels as comments), each op-amp as a
// voltage-controlled voltage source of high gain, an .ac sweep over six decades and a .control
// block that measures and prints the -3 dB frequency (low-pass, high-pass), the centre
// (band-pass) or the notch (band-reject). A .noise analysis from F/1000 to 10 F follows, with
// every resistor's thermal noise (ngspice's own, at 27 C) and each op-amp's input noise in
// plain elements: a resistor of thermal noise en in series with its + input, and at each input
// that is no ground the thermal current of a resistor (through a 0 V source) mirrored into it
// by a current-controlled current source; the block prints the output's RMS noise.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "report/netlist_report.h"

namespace quorvel {

inline constexpr double kSpiceOpAmpGain = 1e9;
inline constexpr int kSpicePointsPerDecade = 2000;

// With op-amps of a GBW, every op-amp is that single-pole model in plain elements instead: a
// transconductance of 1 mS into a resistor of A0 / 1 mS and a capacitor that put the pole at
// GBW / A0, buffered by a unity-gain voltage source. A high-pass's gain is then read at 100 F,
// as the nodal analysis reads it.
std::string spiceNetlist(const NetlistReport& report);

// Any circuit's elements as such a netlist holds them: the source V1 at its input, every part
// with a comment of its role and `valueComment(part)` above it and its value from `values` (SI
// units, one per part in the circuit's order), then every op-amp as a source of high gain or,
// with `opAmp`, that single-pole model. With `noise`, each op-amp's input noise in plain
// elements as well, as the netlist of a design describes them.
std::string spiceElements(const Circuit& circuit, const std::function<std::string(const CircuitPart&)>& valueComment,
                          const std::vector<double>& values, const std::optional<SinglePoleOpAmp>& opAmp,
                          const OpAmpNoise* noise = nullptr);

// A number as a netlist writes it (%.10g).
std::string spiceNumber(double x);

// The name of the measurement the netlist prints, as ngspice shows it ("f_3db = 1.000346e+03").
std::string spiceMeasureName(Family family);

}  // namespace quorvel
