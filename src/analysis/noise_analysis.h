#pragma once
// The output noise of a design with ideal op-amps: every resistor's thermal noise (a current
// of density sqrt(4 k T / R) across it) and each op-amp's input voltage noise (en, in series
// with its non-inverting input) and input current noise (in, from each input to ground), the
// input driven by an ideal source (shorted). Each source reaches the output through the
// circuit's transfer from it, found by one solve of the transposed node equations per
// frequency: the output density is the root of the sum of their squares.
//
// The integral: the output's RMS noise from F/1000 to 10 F (the densities squared, trapezoids
// in frequency on a logarithmic grid made dense around each pole pair), in total and for
// each part (a resistor, or an op-amp with its en and in together).

#include <optional>
#include <string>
#include <vector>

#include "analysis/design_circuit.h"
#include "catalogue/design_entry.h"

namespace quorvel {

inline constexpr double kBoltzmann = 1.380649e-23;   // J/K
inline constexpr double kNoiseKelvin = 300.15;       // 27 C
// A general-purpose op-amp's input noise.
inline constexpr double kDefaultVoltageNoise = 10e-9;   // V per root hertz
inline constexpr double kDefaultCurrentNoise = 1e-12;   // A per root hertz
inline constexpr double kNoiseFromRatio = 1e-3, kNoiseToRatio = 10;  // of F

struct OpAmpNoise {
  double voltage = kDefaultVoltageNoise;  // en, V / sqrt Hz
  double current = kDefaultCurrentNoise;  // in, A / sqrt Hz
};

struct NoiseShare {
  std::string name;   // "R1", "E1"
  std::optional<DesignRole> role;  // the part's role; nothing: an op-amp
  double rmsVolts = 0;  // its share of the integral
  bool largest = false;
};

// The band the noise is integrated over.
struct NoiseBand {
  double fromHz = 0, toHz = 0;
};
// Unless asked otherwise: a low-pass's or band-pass's from F/1000 to 10 F; a high-pass's from
// F/10 to 1000 F, three decades of its pass band; a band-reject's from F/1000 to 1000 F, both
// of its pass bands.
NoiseBand defaultNoiseBand(Family family, double nominalHz);

struct NoiseFigures {
  OpAmpNoise opAmps;
  double fromHz = 0, toHz = 0;
  // The output density at F over |H(F)|, referred to the input (not at a notch, where |H| is
  // all but 0); and the full-scale sine of the swing asked over the rms noise, dB.
  std::optional<double> inputDensityAtF;
  std::optional<double> signalToNoiseDb;
  double fullScaleVpp = 0;  // the swing of that sine
  double densityAtF = 0;    // V / sqrt Hz at F
  double peakDensity = 0;   // the largest on the grid, and where
  double peakDensityHz = 0;
  double rmsVolts = 0;      // the integral
  std::vector<NoiseShare> shares;  // the resistors in circuit order, then the op-amps
};

// Each source's output density (V / sqrt Hz) at `hz`, in the order of NoiseFigures::shares
// (an op-amp's en and in together).
std::vector<double> noiseDensities(const DesignEntry& entry, const DesignValues& values, double hz,
                                   const OpAmpNoise& opAmps);

NoiseFigures noiseFigures(const DesignEntry& entry, const DesignValues& values, double nominalHz,
                          const OpAmpNoise& opAmps);
NoiseFigures noiseFigures(const DesignCircuit& circuit, double nominalHz, const OpAmpNoise& opAmps);
// Over `band`, with the input-referred density at F (not for a band-reject) and the
// signal-to-noise ratio of a full-scale sine of `swingVpp` peak to peak.
NoiseFigures noiseFigures(const DesignCircuit& circuit, Family family, double nominalHz, const OpAmpNoise& opAmps,
                          const NoiseBand& band, double swingVpp);

}  // namespace quorvel
