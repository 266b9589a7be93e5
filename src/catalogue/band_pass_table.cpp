// The band-pass designs: the multiple-feedback topology (menu choice 1), then the
// positive-feedback topology (menu choice 2). Both capacitors of every design are C.

#include <string_view>

#include "catalogue/component_order.h"
#include "catalogue/design_tables.h"
#include "catalogue/table_rows.h"

namespace quorvel {
namespace {

template <class Resistors>
struct Row {
  std::string_view label;
  float gain;
  float q;
  Resistors resistors;
};

struct MultipleFeedback {
  float input;
  float ground;
  float feedback;
};

struct PositiveFeedback {
  float input;  // also the first amplifier's feedback and the coupling resistor
  float ground;
  float positiveFeedback;
  float secondFeedback;
};

constexpr DesignEntry entryOf(std::string_view label, int typeChoice, float gain, float q,
                              int resistors) {
  return DesignEntry{.label = label,
                     .family = Family::BandPass,
                     .typeChoice = typeChoice,
                     .gain = gain,
                     .q = q,
                     .coefficients = {},
                     .coefficientCount = resistors};
}

constexpr DesignEntry multipleFeedbackEntry(const Row<MultipleFeedback>& row) {
  DesignEntry entry = entryOf(row.label, 1, row.gain, row.q, 3);
  entry.coefficients[mfb::input] = row.resistors.input;
  entry.coefficients[mfb::ground] = row.resistors.ground;
  entry.coefficients[mfb::feedback] = row.resistors.feedback;
  return entry;
}

constexpr DesignEntry positiveFeedbackEntry(const Row<PositiveFeedback>& row) {
  using namespace positive_feedback;
  DesignEntry entry = entryOf(row.label, 2, row.gain, row.q, 4);
  entry.coefficients[input] = row.resistors.input;
  entry.coefficients[ground] = row.resistors.ground;
  entry.coefficients[positiveFeedback] = row.resistors.positiveFeedback;
  entry.coefficients[secondFeedback] = row.resistors.secondFeedback;
  return entry;
}

// Resistors as {input, ground, feedback}.
constexpr Row<MultipleFeedback> kMultipleFeedbackRows[] = {
    {.label = "bpfmfb2q2", .gain = 2, .q = 2, .resistors = {1.56f, 0.53f, 6.3f}},
    {.label = "bpfmfb2q3", .gain = 2, .q = 3, .resistors = {2.35f, 0.3f, 9.6f}},
    {.label = "bpfmfb2q4", .gain = 2, .q = 4, .resistors = {3.1f, 0.215f, 12.7f}},
    {.label = "bpfmfb2q5", .gain = 2, .q = 5, .resistors = {3.97f, 0.165f, 16}},
    {.label = "bpfmfb2q6", .gain = 2, .q = 6, .resistors = {4.7f, 0.135f, 19}},
    {.label = "bpfmfb2q7", .gain = 2, .q = 7, .resistors = {5.5f, 0.115f, 22.5f}},
    {.label = "bpfmfb2q8", .gain = 2, .q = 8, .resistors = {6.3f, 0.1f, 25.5f}},
    {.label = "bpfmfb2q10", .gain = 2, .q = 10, .resistors = {7.8f, 0.08f, 31}},
    {.label = "bpfmfb6q2", .gain = 6, .q = 2, .resistors = {0.53f, 1.55f, 6.35f}},
    {.label = "bpfmfb6q4", .gain = 6, .q = 4, .resistors = {1.08f, 0.25f, 12.5f}},
    {.label = "bpfmfb6q6", .gain = 6, .q = 6, .resistors = {1.58f, 0.145f, 19}},
    {.label = "bpfmfb6q8", .gain = 6, .q = 8, .resistors = {2.3f, 0.109f, 25.5f}},
    {.label = "bpfmfb6q10", .gain = 6, .q = 10, .resistors = {2.65f, 0.08f, 31.5f}},
    {.label = "bpfmfb10q4", .gain = 10, .q = 4, .resistors = {0.625f, 0.285f, 12.5f}},
    {.label = "bpfmfb10q6", .gain = 10, .q = 6, .resistors = {0.95f, 0.15f, 19}},
    {.label = "bpfmfb10q8", .gain = 10, .q = 8, .resistors = {1.28f, 0.105f, 25}},
    {.label = "bpfmfb10q10", .gain = 10, .q = 10, .resistors = {1.6f, 0.083f, 31.8f}},
};

// Resistors as {input, ground, positiveFeedback, secondFeedback}.
constexpr Row<PositiveFeedback> kPositiveFeedbackRows[] = {
    {.label = "bpfpfb4q15", .gain = 4, .q = 15, .resistors = {6.1f, 0.5f, 3.55f, 6.4f}},
    {.label = "bpfpfb4q20", .gain = 4, .q = 20, .resistors = {7.2f, 0.42f, 3.6f, 6.3f}},
    {.label = "bpfpfb4q30", .gain = 4, .q = 30, .resistors = {8.7f, 0.33f, 3.5f, 6.3f}},
    {.label = "bpfpfb4q40", .gain = 4, .q = 40, .resistors = {10, 0.275f, 3.5f, 6.3f}},
    {.label = "bpfpfb10q15", .gain = 10, .q = 15, .resistors = {6.1f, 0.46f, 9.2f, 15.6f}},
    {.label = "bpfpfb10q20", .gain = 10, .q = 20, .resistors = {7.1f, 0.39f, 8.8f, 15.9f}},
    {.label = "bpfpfb10q30", .gain = 10, .q = 30, .resistors = {8.8f, 0.315f, 8.8f, 16}},
    {.label = "bpfpfb10q40", .gain = 10, .q = 40, .resistors = {10, 0.27f, 8.6f, 15.9f}},
};

constexpr auto kDesigns = joined(designEntries(kMultipleFeedbackRows, multipleFeedbackEntry),
                                 designEntries(kPositiveFeedbackRows, positiveFeedbackEntry));

}  // namespace

std::span<const DesignEntry> bandPassDesigns() { return kDesigns; }

}  // namespace quorvel
