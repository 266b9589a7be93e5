// The band-reject designs, gain 2, 6 and 10, each with Q 2, 3, 4, 5, 6, 7, 8, 10 and 15. Six
// resistors in the order input, shunt, feedback (the band-pass stage), input summing,
// coupling, second feedback (the summing amplifier). Both capacitors are C.

#include "design/design_tables.h"

namespace quorvel {
namespace {

constexpr DesignEntry bandReject(std::string_view label, float gain, float q, float input,
                                 float shunt, float feedback, float inputSumming,
                                 float coupling, float secondFeedback) {
  return DesignEntry{label, Family::BandReject, std::nullopt, std::nullopt, gain, q,
                     {input, shunt, feedback, inputSumming, coupling, secondFeedback}, 6, 1,
                     std::nullopt};
}

constexpr DesignEntry kBandRejectDesigns[] = {
    bandReject("bandreject2q2", 2, 2, 1.59f, 0.54f, 6.4f, 1, 2, 2),
    bandReject("bandreject2q3", 2, 3, 2.35f, 0.3f, 9.55f, 1, 2, 2),
    bandReject("bandreject2q4", 2, 4, 3.2f, 0.215f, 12.9f, 1, 2, 2),
    bandReject("bandreject2q5", 2, 5, 4, 0.165f, 16, 1, 2, 2),
    bandReject("bandreject2q6", 2, 6, 4.7f, 0.139f, 19.1f, 1, 2, 2),
    bandReject("bandreject2q7", 2, 7, 5.7f, 0.115f, 22.5f, 1, 2, 2),
    bandReject("bandreject2q8", 2, 8, 6.4f, 0.1f, 25.5f, 1, 2, 2),
    bandReject("bandreject2q10", 2, 10, 7.95f, 0.08f, 31, 1, 2, 2),
    bandReject("bandreject2q15", 2, 15, 11.85f, 0.054f, 47, 1, 2, 2),
    bandReject("bandreject6q2", 6, 2, 1.59f, 0.54f, 6.4f, 1, 2, 6),
    bandReject("bandreject6q3", 6, 3, 2.35f, 0.3f, 9.55f, 1, 2, 6),
    bandReject("bandreject6q4", 6, 4, 3.2f, 0.215f, 12.9f, 1, 2, 6),
    bandReject("bandreject6q5", 6, 5, 4, 0.165f, 16, 1, 2, 6),
    bandReject("bandreject6q6", 6, 6, 4.7f, 0.139f, 19.1f, 1, 2, 6),
    bandReject("bandreject6q7", 6, 7, 5.7f, 0.115f, 22.5f, 1, 2, 6),
    bandReject("bandreject6q8", 6, 8, 6.4f, 0.1f, 25.5f, 1, 2, 6),
    bandReject("bandreject6q10", 6, 10, 7.95f, 0.08f, 31, 1, 2, 6),
    bandReject("bandreject6q15", 6, 15, 11.85f, 0.054f, 47, 1, 2, 6),
    bandReject("bandreject10q2", 10, 2, 1.59f, 0.54f, 6.4f, 1, 2, 10),
    bandReject("bandreject10q3", 10, 3, 2.35f, 0.3f, 9.55f, 1, 2, 10),
    bandReject("bandreject10q4", 10, 4, 3.2f, 0.215f, 12.9f, 1, 2, 10),
    bandReject("bandreject10q5", 10, 5, 4, 0.165f, 16, 1, 2, 10),
    bandReject("bandreject10q6", 10, 6, 4.7f, 0.139f, 19.1f, 1, 2, 10),
    bandReject("bandreject10q7", 10, 7, 5.7f, 0.115f, 22.5f, 1, 2, 10),
    bandReject("bandreject10q8", 10, 8, 6.4f, 0.1f, 25.5f, 1, 2, 10),
    bandReject("bandreject10q10", 10, 10, 7.95f, 0.08f, 31, 1, 2, 10),
    bandReject("bandreject10q15", 10, 15, 11.85f, 0.054f, 47, 1, 2, 10),
};

}  // namespace

std::span<const DesignEntry> bandRejectDesigns() { return kBandRejectDesigns; }

}  // namespace quorvel
