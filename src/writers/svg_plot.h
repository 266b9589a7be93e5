#pragma once
// A response as a self-contained SVG 1.1 Bode plot: magnitude in dB above, phase in degrees
// below, the pass band close up under them, against frequency on a logarithmic axis; grid lines labelled (decades on the
// frequency axis, with "k" and "M" for thousands and millions); one curve per set, each in its
// own colour and line style so that a black-and-white print tells them apart; the envelope
// shaded; the claimed frequency, gain and ripple band marked; a legend naming every curve.
//
// Each element a reader may look for has a class: "grid-x" (with the decade's label in a
// "label-x" text at the same x), "grid-db" ("label-db"), "grid-phase" ("label-phase"),
// "magnitude" and "phase" polylines (one per curve, in order), "envelope", "legend".

#include <string>

#include "report/response_plot.h"

namespace quorvel {

inline constexpr int kSvgWidth = 1020;
inline constexpr int kSvgHeight = 940;  // the Bode plot and the pass band's panel

std::string svgPlot(const ResponsePlot& plot);

}  // namespace quorvel
