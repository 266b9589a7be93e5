#pragma once
// A frequency response ready to be drawn or tabled, knowing nothing of designs: named curves
// of magnitude and phase on one frequency grid, an optional shaded magnitude envelope, and the
// marks of what the response claims.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

struct ResponseCurve {
  std::string name;                // in the legend and the table's header
  std::vector<double> magnitude;   // |H| at each grid frequency
  std::vector<double> phaseDegrees;  // unwrapped along the grid
  std::vector<double> groupDelaySeconds{};  // at each grid frequency, where the delay is drawn
  std::vector<std::pair<double, double>> step{};  // (seconds, output) for a unit input step
};

// What a plot holds: the Bode plot (magnitude and phase), the group delay, the step response,
// any of them on one page.
struct PlotPanels {
  bool bode = true;
  bool delay = false;
  bool step = false;
};

struct MagnitudeEnvelope {
  std::string name;           // "5 % to 95 % of 2000 builds", or why there is none
  std::vector<double> lowDb;  // at each grid frequency; empty when no build was stable
  std::vector<double> highDb;
};

// The claimed pass band: a band of levels over spans of frequency (0 and infinity stand for
// the plot's edges), shaded.
struct PassBandMark {
  std::string name;  // "ripple band 1 dB", "pass band: within 3 dB of the gain"
  double lowDb, highDb;
  std::vector<std::pair<double, double>> spansHz;
};

// A mask's stop band: every level above ceilingDb is out of the mask over the span.
struct StopBandMark {
  std::string name;  // "mask stop band: 40 dB down from 2 kHz"
  double ceilingDb;
  std::pair<double, double> spanHz;  // infinity stands for the plot's edge
};

struct ResponseMarks {
  std::optional<double> frequencyHz;  // the claimed frequency
  std::string frequencyName;          // "-3 dB frequency 1 kHz"
  std::optional<double> gainDb;       // the pass band's claimed gain
  std::optional<PassBandMark> passBand;
  std::optional<StopBandMark> stopBand;
  std::optional<double> rejectionDb;  // a notch's: the depth asked at the claimed frequency
};

struct ResponsePlot {
  std::string title;
  std::vector<double> hz;  // ascending
  std::vector<ResponseCurve> curves;
  std::optional<MagnitudeEnvelope> envelope;
  ResponseMarks marks;
  PlotPanels panels;
};

}  // namespace quorvel
