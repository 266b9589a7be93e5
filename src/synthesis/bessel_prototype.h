#pragma once
// The Bessel (maximally flat delay) low-pass prototype: the roots of the reverse Bessel
// polynomial of the order, sum over k of (2n - k)! / (2^(n-k) k! (n-k)!) s^k, which put the
// delay at DC at 1 (t0 = 1, the frequencies relative to 1 / (2 pi t0)); or the same poles
// scaled so that the -3 dB point lies at 1.

#include <vector>

#include "synthesis/response_prototype.h"

namespace quorvel {

std::vector<PrototypeSection> besselSections(int order, bool delayNormalised);

// The -3 dB point of the delay-normalised prototype of an order, relative to 1 / (2 pi t0).
double besselHalfPowerFrequency(int order);

}  // namespace quorvel
