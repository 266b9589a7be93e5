#include "synthesis/stage_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace quorvel {

namespace {

// The grid the peaks are read on: four decades about F, fine enough for a Q of 50 (2 % wide).
constexpr int kPoints = 4000;
constexpr double kFrom = 0.01, kTo = 100;
// Beyond this many sections every order is not tried (10! is too many); the prototypes of
// this program have at most 5.
constexpr std::size_t kMostPermuted = 7;

bool firstOrderThenRisingQ(const PrototypeSection& a, const PrototypeSection& b) {
  if (a.firstOrder() != b.firstOrder()) return a.firstOrder();
  return a.q < b.q;
}

}  // namespace

double innerPeakExcessDb(const std::vector<PrototypeSection>& inOrder, bool highPass) {
  if (inOrder.size() < 2) return -std::numeric_limits<double>::infinity();
  std::vector<double> innerPeak(inOrder.size(), 0.0);
  for (int i = 0; i < kPoints; ++i) {
    const double x = kFrom * std::pow(kTo / kFrom, static_cast<double>(i) / (kPoints - 1));
    double partial = 1;
    for (std::size_t k = 0; k < inOrder.size(); ++k) {
      partial *= prototypeMagnitude({inOrder[k]}, x, highPass);
      innerPeak[k] = std::max(innerPeak[k], partial);
    }
  }
  const double output = innerPeak.back();
  const double inner = *std::max_element(innerPeak.begin(), innerPeak.end() - 1);
  return 20 * std::log10(inner / output);
}

std::vector<PrototypeSection> orderForHeadroom(std::vector<PrototypeSection> sections, bool highPass) {
  std::stable_sort(sections.begin(), sections.end(), firstOrderThenRisingQ);
  if (sections.size() < 2 || sections.size() > kMostPermuted) return sections;
  double least = innerPeakExcessDb(sections, highPass);
  if (least <= kHeadroomSlackDb) return sections;
  // Every order, counted from the one above so that of orders alike the first found is nearest it.
  std::vector<std::size_t> index(sections.size());
  std::iota(index.begin(), index.end(), 0);
  std::vector<PrototypeSection> best = sections;
  while (std::next_permutation(index.begin(), index.end())) {
    std::vector<PrototypeSection> trial;
    for (const std::size_t i : index) trial.push_back(sections[i]);
    const double e = innerPeakExcessDb(trial, highPass);
    if (e < least - kHeadroomSlackDb) {
      least = e;
      best = std::move(trial);
    }
  }
  return best;
}

}  // namespace quorvel
