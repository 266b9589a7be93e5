#include "console/number_text.h"
#include "synthesis/gain_split.h"

#include "analysis/design_check.h"

namespace quorvel {

namespace {

constexpr double kSameGain = 1e-9;

std::string g(double x) { return significant(x, 5); }

}  // namespace

Designed<GainSplit> splitGain(Topology topology, const std::vector<PrototypeSection>& sections,
                              std::optional<double> gain) {
  GainSplit split;
  const std::size_t n = sections.size();
  split.stageGains.assign(n, 1);
  // The first-order section, where there is one (n: none).
  std::size_t firstOrder = n;
  for (std::size_t i = 0; i < n; ++i) {
    if (sections[i].firstOrder()) firstOrder = i;
  }
  if (gain && !(*gain > 0)) return DesignRefusal{"--gain", "--gain: a gain must be above 0"};
  switch (topology) {
    case Topology::EqualComponent: {
      double product = 1;
      std::string factors;
      for (std::size_t i = 0; i < n; ++i) {
        if (sections[i].firstOrder()) continue;
        split.stageGains[i] = 3 - 1 / sections[i].q;
        product *= split.stageGains[i];
        factors += (factors.empty() ? "" : " x ") + g(split.stageGains[i]);
      }
      if (factors.empty()) break;  // one first-order stage: as unity gain
      split.total = gain.value_or(product);
      if (split.total < product * (1 - kSameGain)) {
        return DesignRefusal{"--gain", "--gain: equal-component stages give a gain of " + g(product) +
                                           " from their Q alone; ask for at least that, or take --topology unity"};
      }
      const double rest = split.total / product;
      split.note = "The equal-component stages set their gains from their Q: " + factors + " = " + g(product);
      if (rest > 1 + kSameGain) {
        if (firstOrder < n) {
          split.stageGains[firstOrder] = rest;
          split.note += "; the first-order stage adds " + g(rest);
        } else {
          split.afterGain = rest;
          split.note += "; an amplifier after the last stage adds " + g(rest);
        }
      }
      split.note += ".";
      return split;
    }
    case Topology::MultipleFeedback: {
      split.total = gain.value_or(1);
      std::size_t last = n;
      for (std::size_t i = 0; i < n; ++i) {
        if (!sections[i].firstOrder()) last = i;
      }
      if (last == n) break;  // one first-order stage: as unity gain
      split.stageGains[last] = split.total;
      split.note = "The gain of " + g(split.total) + " is in stage " + std::to_string(last + 1) +
                   (n > 1 ? "; the others have a gain of 1" : "") + ".";
      return split;
    }
    default:
      break;
  }
  split.total = gain.value_or(1);
  // Here the gain lands on a non-inverting stage but for the band-pass and band-reject.
  if ((topology == Topology::UnityGain || topology == Topology::EqualComponent ||
       topology == Topology::MultipleFeedback) && split.total < 1 - kSameGain) {
    return DesignRefusal{"--gain", "--gain: a Sallen-Key stage does not attenuate; ask for a gain of at least 1" +
                                       std::string(topology == Topology::UnityGain ? ", or take --topology mfb" : "")};
  }
  // A first-order stage's gain pair moves no Q: it takes the gain where there is one.
  const std::size_t carrier = firstOrder < n ? firstOrder : n - 1;
  split.stageGains[carrier] = split.total;
  split.note = n == 1 ? "The gain of " + g(split.total) + " is in the one stage."
                      : "The gain of " + g(split.total) + " is in the " +
                            (firstOrder < n ? std::string("first-order stage") : std::string("last stage")) + " (stage " +
                            std::to_string(carrier + 1) + "); the others are unity-gain.";
  return split;
}

}  // namespace quorvel
