#pragma once
// What a design asks of its op-amps: the least gain-bandwidth product at which every claimed
// figure stays within 1 % of its value with ideal op-amps, and the slew rate a full-scale
// output needs.
//
// The GBW search. A figure's change from its ideal value is, once the GBW is well above the
// design's frequencies, c + a / GBW, c being what the open-loop gain A0 alone leaves. The
// search measures the change at infinite GBW (c; if that is beyond 1 % already, no GBW will
// do) and at kSearchStartRatio x the highest of F and the stages' natural frequencies (if that
// fails, it steps up tenfold, at most six times). From the last two points it steps down to
// the GBW where c + a / GBW is 1 % (a little beyond); when a step fails, the bracket between
// the last pass and that failure is narrowed by false position on log change against log GBW
// until its ends differ by less than 0.2 %, and its upper end is the answer. So the answer is
// where the change, followed down from a GBW that is ideal in practice, first reaches 1 %.
//
// The slew rate. Each amplifier's output is taken at full scale (VPP peak to peak) where its
// own response from the filter input peaks, with the input held at that level; at any other
// frequency it then swings VPP |H(f)| / max |H|, and its steepest slope over all frequencies
// is SR = pi VPP max_f (f |H(f)|) / max |H|, both maxima over the signal's frequencies up to
// a bound f_max (--fmax; by default the pass band's edge of a high-pass, the upper -3 dB edge
// of a band-reject's notch, 10 F otherwise): nothing else keeps a high-pass output's slew from
// growing with its op-amps' bandwidth. That is the slew of a full-scale swing at
// f_full = max_f (f |H(f)|) / max |H|, the highest frequency to which the output reaches full
// scale in effect; it is reported beside SR. The responses are those of the op-amps as
// modelled (the GBW given, or every amplifier at the least common GBW).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/design_check.h"
#include "analysis/design_circuit.h"
#include "analysis/figure_speed.h"
#include "analysis/response_figures.h"
#include "catalogue/design_entry.h"

namespace quorvel {

inline constexpr double kFigureLimit = 0.01;       // 1 % of the ideal value
inline constexpr double kSearchStartRatio = 1e6;   // the first GBW over the design's frequencies
inline constexpr double kSearchPrecision = 0.002;  // the bracket's final width
inline constexpr double kDefaultSwingVpp = 10;
inline constexpr double kSlewBoundRatio = 10;  // f_max = 10 F for low-pass and band-pass

// The default f_max of the slew rates (see above).
double defaultSlewBoundHz(const DesignEntry& entry, double nominalHz);
double defaultSlewBoundHz(const FilterClaim& claim, double nominalHz);

// The design's circuit with these amplifiers' models (by index in circuit.whole.amplifiers;
// nothing: ideal); the pole sections get the models of the amplifiers they hold.
DesignCircuit withOpAmpModels(DesignCircuit circuit,
                              const std::vector<std::optional<SinglePoleOpAmp>>& models);

// The largest relative change of a claimed figure (gain, the frequency figure, ripple where
// claimed, Q where claimed) from `ideal` to `finite`; infinity where `finite` is unstable or
// lacks a figure. A high-pass's gain compares the two circuits' readings at
// kFiniteHighPassGainAt x F (gainAtFiniteReading). The ripple's change counts in dB: kRippleDbPerPercent (0.05 dB) weighs as
// 1 % (rippleShare), whatever the ripple's own size.
double worstClaimedChange(const DesignEntry& entry, const DesignFigures& ideal,
                          const DesignFigures& finite);
double worstClaimedChange(const FilterClaim& claim, const DesignFigures& ideal,
                          const DesignFigures& finite);

// The search above on any change that falls with GBW in the end: `change(gbw)` for GBW in
// hertz (infinity included); nothing when even infinite GBW, or 1E6 x kSearchStartRatio x
// startHz, does not bring it within `limit`.
std::optional<double> leastGbw(const std::function<double(double)>& change, double startHz,
                               double limit = kFigureLimit);

struct AmplifierNeed {
  std::string name;        // "E1", as in the netlist
  std::string outputNode;  // the node it drives
  std::optional<double> leastGbwHz;  // alone, the others ideal
  double slewVoltsPerSecond = 0;     // NaN when no model can be given (see OpAmpNeeds)
  double fullScaleHz = 0;            // f_full above
};

// The design's figures with every op-amp at one GBW beside those with ideal op-amps.
struct FiniteOpAmpFigures {
  double gbwHz = 0;
  DesignFigures ideal;
  DesignFigures finite;
  double worstChange = 0;  // worstClaimedChange(entry, ideal, finite)
};

// `idealFigures`, where given, are analyseDesign's figures of `values` with ideal op-amps,
// found already: they are not found again.
FiniteOpAmpFigures finiteOpAmpFigures(const DesignEntry& entry, const DesignValues& values,
                                      double nominalHz, double gbwHz,
                                      double openLoopGain = SinglePoleOpAmp::kDefaultOpenLoopGain,
                                      const DesignFigures* idealFigures = nullptr);
FiniteOpAmpFigures finiteOpAmpFigures(const FilterClaim& claim, const DesignCircuit& circuit,
                                      double nominalHz, double gbwHz,
                                      double openLoopGain = SinglePoleOpAmp::kDefaultOpenLoopGain,
                                      const DesignFigures* idealFigures = nullptr);

struct OpAmpNeeds {
  bool idealStable = true;  // false: the design is unstable with ideal op-amps; no search
  double openLoopGain = SinglePoleOpAmp::kDefaultOpenLoopGain;
  std::vector<AmplifierNeed> amplifiers;
  std::optional<double> commonGbwHz;  // every amplifier alike, all finite
  double swingVpp = kDefaultSwingVpp;
  double slewBoundHz = 0;  // f_max
  double slewAtGbwHz = 0;  // the GBW at which the slew rates were found
  std::optional<FiniteOpAmpFigures> finite;  // with a GBW given
};

// `gbwHz`: the op-amps' GBW, if one is given: the slew rates are found at it (otherwise at the
// least common GBW), and `finite` holds the figures at it beside the ideal ones.
// `idealFigures` as for finiteOpAmpFigures.
OpAmpNeeds findOpAmpNeeds(const DesignEntry& entry, const DesignValues& values, double nominalHz,
                          double swingVpp, std::optional<double> gbwHz,
                          double openLoopGain = SinglePoleOpAmp::kDefaultOpenLoopGain,
                          const DesignFigures* idealFigures = nullptr,
                          std::optional<double> fmaxHz = std::nullopt);
OpAmpNeeds findOpAmpNeeds(const FilterClaim& claim, const DesignCircuit& circuit, double nominalHz,
                          double swingVpp, std::optional<double> gbwHz,
                          double openLoopGain = SinglePoleOpAmp::kDefaultOpenLoopGain,
                          const FigureSpeed& speed = {}, const DesignFigures* idealFigures = nullptr,
                          std::optional<double> fmaxHz = std::nullopt);

// Only the least common GBW (for the summary).
std::optional<double> commonLeastGbw(const DesignEntry& entry, const DesignValues& values,
                                     double nominalHz,
                                     double openLoopGain = SinglePoleOpAmp::kDefaultOpenLoopGain,
                                     const DesignFigures* idealFigures = nullptr);
std::optional<double> commonLeastGbw(const FilterClaim& claim, const DesignCircuit& circuit, double nominalHz,
                                     double openLoopGain = SinglePoleOpAmp::kDefaultOpenLoopGain);

}  // namespace quorvel
