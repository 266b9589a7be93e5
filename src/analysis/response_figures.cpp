#include "analysis/response_figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "analysis/golden_section.h"

namespace quorvel {

namespace {

constexpr int kRefineSteps = 200;
// A peak below this fraction of the gain is not in the pass band.
constexpr double kPassBandPeak = 0.5;

}  // namespace

MagnitudeScan::MagnitudeScan(const NodalModel& model, double nominalHz,
                             const std::vector<PolePair>& poles)
    : MagnitudeScan([&model](double hz) { return static_cast<double>(std::abs(model.responseAt(hz))); },
                    nominalHz, poles) {}

MagnitudeScan::MagnitudeScan(std::function<double(double)> magnitudeAt, double nominalHz,
                             const std::vector<PolePair>& poles, const ScanGrid& grid)
    : magnitudeAt_(std::move(magnitudeAt)), refineTolerance_(grid.refineTolerance) {
  const int points = static_cast<int>(2 * grid.decadesEachSide * grid.pointsPerDecade);
  for (int i = 0; i <= points; ++i) {
    hz_.push_back(nominalHz * std::pow(10.0, -grid.decadesEachSide + static_cast<double>(i) / grid.pointsPerDecade));
  }
  // The logarithmic grid's own step, relative: a pole pair whose dense steps would be no finer
  // at f0 adds nothing.
  const double gridStep = std::pow(10.0, 1.0 / grid.pointsPerDecade) - 1;
  for (const PolePair& p : poles) {
    if (!(p.f0Hz > 0) || !std::isfinite(p.q) || std::fabs(p.q) < 0.5) continue;
    if (grid.denseOnlyWhereFiner && grid.halfBandwidthStep / (2 * std::fabs(p.q)) >= gridStep) continue;
    const double halfBandwidth = p.f0Hz / (2 * std::fabs(p.q));
    // Offsets in half-bandwidths f0 / (2 |Q|).
    for (double t = -grid.halfBandwidthsEachSide; t <= grid.halfBandwidthsEachSide + 1e-9;
         t += grid.halfBandwidthStep) {
      const double f = p.f0Hz + t * halfBandwidth;
      if (f > 0) hz_.push_back(f);
    }
  }
  std::sort(hz_.begin(), hz_.end());
  hz_.erase(std::unique(hz_.begin(), hz_.end()), hz_.end());
  magnitude_.reserve(hz_.size());
  for (double f : hz_) magnitude_.push_back(magnitude(f));
}

double MagnitudeScan::magnitude(double hz) const { return magnitudeAt_(hz); }

double MagnitudeScan::refineExtremum(double lo, double hi, bool maximum) const {
  return goldenSection([this](double hz) { return magnitude(hz); }, lo, hi, maximum,
                       kRefineSteps, refineTolerance_)
      .x;
}

std::vector<double> MagnitudeScan::extrema(bool maximum) const {
  std::vector<double> found;
  for (std::size_t i = 1; i + 1 < hz_.size(); ++i) {
    const double a = magnitude_[i - 1], m = magnitude_[i], b = magnitude_[i + 1];
    const bool isExtremum = maximum ? (m > a && m >= b) : (m < a && m <= b);
    if (isExtremum) found.push_back(refineExtremum(hz_[i - 1], hz_[i + 1], maximum));
  }
  return found;
}

std::vector<double> MagnitudeScan::localMaxima() const { return extrema(true); }
std::vector<double> MagnitudeScan::localMinima() const { return extrema(false); }

std::vector<double> MagnitudeScan::crossings(double level) const {
  std::vector<double> found;
  for (std::size_t i = 0; i + 1 < hz_.size(); ++i) {
    const bool above = magnitude_[i] >= level;
    if (above == (magnitude_[i + 1] >= level)) continue;
    double lo = hz_[i], hi = hz_[i + 1];
    for (int k = 0; k < kRefineSteps && hi - lo > refineTolerance_ * hi; ++k) {
      const double mid = (lo + hi) / 2;
      if ((magnitude(mid) >= level) == above) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    found.push_back((lo + hi) / 2);
  }
  return found;
}

namespace {

// The -3 dB band around `centre`: centre / (f_hi - f_lo) with the crossings of `level`
// nearest below and above it.
std::optional<double> bandQAround(const MagnitudeScan& scan, double centre, double level) {
  const std::vector<double> x = scan.crossings(level);
  const auto above = std::upper_bound(x.begin(), x.end(), centre);
  if (above == x.begin() || above == x.end()) return std::nullopt;
  return centre / (*above - *(above - 1));
}

double dB(double ratio) { return 20 * std::log10(ratio); }

}  // namespace

DesignFigures analyseDesign(const DesignEntry& entry, const DesignCircuit& circuit,
                            double nominalHz) {
  return analyseDesign(claimOf(entry), circuit, nominalHz);
}

DesignFigures analyseDesign(const FilterClaim& claim, const DesignCircuit& circuit,
                            double nominalHz) {
  std::vector<PolePair> poles;
  for (const Circuit& section : circuit.poleSections) {
    poles.push_back(dominantPolePair(NodalModel(section).denominator(nominalHz), nominalHz));
  }
  NodalModel model(circuit.whole);
  model.useRationalForm(nominalHz);
  // Finite-GBW amplifiers end a high-pass's pass band themselves: its gain is then read at
  // kFiniteHighPassGainAt x the nominal frequency.
  const bool rollsOff = circuit.whole.amplifierPoleCount() > 0;
  const ResponseReader reader{
      [&model](double hz) { return static_cast<double>(std::abs(model.responseAt(hz))); },
      [&model] { return static_cast<double>(std::abs(model.dcResponse())); },
      [&model, nominalHz, rollsOff] {
        return static_cast<double>(std::abs(rollsOff ? model.responseAt(kFiniteHighPassGainAt * nominalHz)
                                                     : model.highFrequencyResponse(nominalHz)));
      }};
  return figuresOfResponse(claim, std::move(poles), reader, nominalHz);
}

DesignFigures figuresOfResponse(const FilterClaim& claim, std::vector<PolePair> poles,
                                const ResponseReader& response, double nominalHz,
                                const ScanGrid& grid) {
  DesignFigures fig;
  fig.poles = std::move(poles);
  for (const PolePair& p : fig.poles) fig.stable = fig.stable && p.stable();
  const MagnitudeScan scan(response.magnitude, nominalHz, fig.poles, grid);

  switch (claim.family) {
    case Family::LowPass:
    case Family::HighPass: {
      const bool low = claim.family == Family::LowPass;
      fig.gain = low ? response.dcGain() : response.highFrequencyGain();
      // The pass band's edge seen from the pass band: the highest crossing of a low-pass,
      // the lowest of a high-pass.
      auto edge = [&](double level) {
        const std::vector<double> x = scan.crossings(level);
        return x.empty() ? 0.0 : (low ? x.back() : x.front());
      };
      fig.halfPowerHz = edge(fig.gain / std::numbers::sqrt2);
      if (!claim.rippleDb) {
        fig.frequencyHz = claim.edgeLevel == 1 / std::numbers::sqrt2 ? *fig.halfPowerHz
                                                                   : edge(fig.gain * claim.edgeLevel);
        break;
      }
      // The pass band's peaks: none far down in the stop band, where rounding makes ripples
      // of its own.
      std::vector<double> peaks;
      double peakLevel = 0;
      for (double f : scan.localMaxima()) {
        const double level = scan.magnitude(f);
        if (!(level >= fig.gain * kPassBandPeak)) continue;
        peaks.push_back(f);
        peakLevel = std::max(peakLevel, level);
      }
      const double maxLevel = std::max(fig.gain, peakLevel);
      fig.frequencyHz = edge(maxLevel / claim.rippleRatio);
      fig.rippleDb = 0.0;
      if (!peaks.empty() && (claim.peaksAtGain || peakLevel > fig.gain)) {
        const double lastPeak = low ? peaks.back() : peaks.front();
        double lowest = fig.gain;
        for (double f : scan.localMinima()) {
          if (low ? f < lastPeak : f > lastPeak) lowest = std::min(lowest, scan.magnitude(f));
        }
        fig.rippleDb = dB(maxLevel / lowest);
      }
      break;
    }
    case Family::BandPass: {
      double peak = nominalHz;
      for (double f : scan.localMaxima()) {
        if (scan.magnitude(f) > scan.magnitude(peak)) peak = f;
      }
      fig.frequencyHz = peak;
      fig.gain = scan.magnitude(peak);
      fig.bandQ = bandQAround(scan, peak, fig.gain / std::numbers::sqrt2);
      break;
    }
    case Family::BandReject: {
      fig.gain = response.dcGain();
      double notch = nominalHz;
      for (double f : scan.localMinima()) {
        if (scan.magnitude(f) < scan.magnitude(notch)) notch = f;
      }
      fig.frequencyHz = notch;
      fig.notchResidual = scan.magnitude(notch) / fig.gain;
      fig.bandQ = bandQAround(scan, notch, fig.gain / std::numbers::sqrt2);
      break;
    }
  }
  return fig;
}

}  // namespace quorvel
