#pragma once
// The closed forms that give a stage's resistors for its natural frequency f0 (hertz), Q and
// gain, with its capacitors given (farads); resistors in ohms. Each returns nothing where no
// positive resistors realise the targets.

#include <array>
#include <optional>
#include <utility>

namespace quorvel {

// A Sallen-Key low-pass stage of gain k: denominator s^2 R1 R2 C1 C2 + s (R1 C1 (1 - k) +
// (R1 + R2) C2) + 1 with R1 the input resistor, R2 the second series resistor, C1 the feedback
// capacitor, C2 the ground capacitor; with x = sqrt(R1 / R2) and m = C2 / C1:
// (m + 1 - k) / sqrt m x^2 - x / Q + sqrt m = 0. Of two positive roots, the one whose R1 / R2
// is nearer `ratioHint`. Returns R1, R2.
std::optional<std::pair<double, double>> sallenKeyLowPassPair(double f0, double q, double k, double c1,
                                                              double c2, double ratioHint);

// The smallest gain at which a Sallen-Key low-pass stage reaches Q with these capacitors.
double sallenKeyLowPassMinimumGain(double q, double c1, double c2);

// A Sallen-Key high-pass stage of gain k >= 1, both series capacitors C: denominator s^2 +
// s (2 / (R2 C) + (1 - k) / (R1 C)) + 1 / (R1 R2 C^2), R1 the feedback resistor, R2 the ground
// resistor; with y = sqrt(R1 / R2): 2 y^2 - y / Q + (1 - k) = 0. Returns R1, R2.
std::pair<double, double> sallenKeyHighPassPair(double f0, double q, double k, double c);

// A multiple-feedback low-pass stage (inverting, gain -R2 / R1): R1 from the input to the
// junction, C1 from the junction to ground, R2 from the junction to the output, R3 from the
// junction to the inverting input, C2 from there to the output. w0^2 = 1 / (R2 R3 C1 C2),
// w0 / Q = (1/R1 + 1/R2 + 1/R3) / C1; real only for C1 / C2 >= 4 Q^2 (1 + gain). Of the two
// roots for R2, the one nearer R3 (the smaller spread). Returns R1, R2, R3.
std::optional<std::array<double, 3>> multipleFeedbackLowPass(double f0, double q, double gain, double c1,
                                                             double c2);

// The multiple-feedback band-pass stage: centre gain R3 / (2 R1), Q = sqrt(R3 (1/R1 + 1/R2)) / 2,
// w0^2 = (1/R1 + 1/R2) / (R3 C^2). Returns input, shunt, feedback; nothing when the shunt would
// be negative (gain >= 2 Q^2).
std::optional<std::array<double, 3>> multipleFeedbackBandPass(double f0, double q, double gain, double c);

// The positive-feedback band-pass, its input resistor R0 in three places: with d = 2 - R3 / R2,
// w0^2 = (1/R0 + 1/R1 + 1/R2) / (R0 C^2), Q = sqrt(R0 (1/R0 + 1/R1 + 1/R2)) / d and the
// centre gain R3 / (R0 d), for the free parameter d in (0, 2). Returns R0, the shunt R1, the
// positive feedback R2, the second feedback R3.
std::optional<std::array<double, 4>> positiveFeedbackBandPass(double f0, double q, double gain, double c,
                                                              double d);

}  // namespace quorvel
