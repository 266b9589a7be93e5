// The band-pass designs: the multiple-feedback topology (menu choice 1) with its three
// resistors in the order input, shunt, feedback; then the positive-feedback topology (menu
// choice 2) with its four resistors in the order input, shunt, positive feedback, second
// feedback. Both capacitors of every design are C.

#include "design/design_tables.h"

namespace quorvel {
namespace {

constexpr DesignEntry multipleFeedback(std::string_view label, float gain, float q, float input,
                                       float shunt, float feedback) {
  return DesignEntry{label, Family::BandPass, 1, std::nullopt, gain, q,
                     {input, shunt, feedback}, 3, 1, std::nullopt};
}

constexpr DesignEntry positiveFeedback(std::string_view label, float gain, float q, float input,
                                       float shunt, float positiveFeedbackResistor,
                                       float secondFeedback) {
  return DesignEntry{label, Family::BandPass, 2, std::nullopt, gain, q,
                     {input, shunt, positiveFeedbackResistor, secondFeedback}, 4, 1,
                     std::nullopt};
}

constexpr DesignEntry kBandPassDesigns[] = {
    multipleFeedback("bpfmfb2q2", 2, 2, 1.56f, 0.53f, 6.3f),
    multipleFeedback("bpfmfb2q3", 2, 3, 2.35f, 0.3f, 9.6f),
    multipleFeedback("bpfmfb2q4", 2, 4, 3.1f, 0.215f, 12.7f),
    multipleFeedback("bpfmfb2q5", 2, 5, 3.97f, 0.165f, 16),
    multipleFeedback("bpfmfb2q6", 2, 6, 4.7f, 0.135f, 19),
    multipleFeedback("bpfmfb2q7", 2, 7, 5.5f, 0.115f, 22.5f),
    multipleFeedback("bpfmfb2q8", 2, 8, 6.3f, 0.1f, 25.5f),
    multipleFeedback("bpfmfb2q10", 2, 10, 7.8f, 0.08f, 31),
    multipleFeedback("bpfmfb6q2", 6, 2, 0.53f, 1.55f, 6.35f),
    multipleFeedback("bpfmfb6q4", 6, 4, 1.08f, 0.25f, 12.5f),
    multipleFeedback("bpfmfb6q6", 6, 6, 1.58f, 0.145f, 19),
    multipleFeedback("bpfmfb6q8", 6, 8, 2.3f, 0.109f, 25.5f),
    multipleFeedback("bpfmfb6q10", 6, 10, 2.65f, 0.08f, 31.5f),
    multipleFeedback("bpfmfb10q4", 10, 4, 0.625f, 0.285f, 12.5f),
    multipleFeedback("bpfmfb10q6", 10, 6, 0.95f, 0.15f, 19),
    multipleFeedback("bpfmfb10q8", 10, 8, 1.28f, 0.105f, 25),
    multipleFeedback("bpfmfb10q10", 10, 10, 1.6f, 0.083f, 31.8f),
    positiveFeedback("bpfpfb4q15", 4, 15, 6.1f, 0.5f, 3.55f, 6.4f),
    positiveFeedback("bpfpfb4q20", 4, 20, 7.2f, 0.42f, 3.6f, 6.3f),
    positiveFeedback("bpfpfb4q30", 4, 30, 8.7f, 0.33f, 3.5f, 6.3f),
    positiveFeedback("bpfpfb4q40", 4, 40, 10, 0.275f, 3.5f, 6.3f),
    positiveFeedback("bpfpfb10q15", 10, 15, 6.1f, 0.46f, 9.2f, 15.6f),
    positiveFeedback("bpfpfb10q20", 10, 20, 7.1f, 0.39f, 8.8f, 15.9f),
    positiveFeedback("bpfpfb10q30", 10, 30, 8.8f, 0.315f, 8.8f, 16),
    positiveFeedback("bpfpfb10q40", 10, 40, 10, 0.27f, 8.6f, 15.9f),
};

}  // namespace

std::span<const DesignEntry> bandPassDesigns() { return kBandPassDesigns; }

}  // namespace quorvel
