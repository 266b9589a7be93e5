// The band-reject designs, gain 2, 6 and 10, each with Q 2, 3, 4, 5, 6, 7, 8, 10 and 15: the
// multiple-feedback band-pass stage, then the summing amplifier. Both capacitors are C.

#include <string_view>

#include "catalogue/component_order.h"
#include "catalogue/design_tables.h"
#include "catalogue/table_rows.h"

namespace quorvel {
namespace {

struct Resistors {
  float input;
  float ground;
  float feedback;
  float summingInput;
  float coupling;
  float secondFeedback;
};

struct Row {
  std::string_view label;
  float gain;
  float q;
  Resistors resistors;
};

constexpr DesignEntry entryOf(const Row& row) {
  using namespace band_reject;
  DesignEntry entry{.label = row.label,
                    .family = Family::BandReject,
                    .gain = row.gain,
                    .q = row.q,
                    .coefficients = {},
                    .coefficientCount = 6};
  entry.coefficients[input] = row.resistors.input;
  entry.coefficients[ground] = row.resistors.ground;
  entry.coefficients[feedback] = row.resistors.feedback;
  entry.coefficients[summingInput] = row.resistors.summingInput;
  entry.coefficients[coupling] = row.resistors.coupling;
  entry.coefficients[secondFeedback] = row.resistors.secondFeedback;
  return entry;
}

// Resistors as {input, ground, feedback, summingInput, coupling, secondFeedback}.
constexpr Row kRows[] = {
    {.label = "bandreject2q2", .gain = 2, .q = 2, .resistors = {1.59f, 0.54f, 6.4f, 1, 2, 2}},
    {.label = "bandreject2q3", .gain = 2, .q = 3, .resistors = {2.35f, 0.3f, 9.55f, 1, 2, 2}},
    {.label = "bandreject2q4", .gain = 2, .q = 4, .resistors = {3.2f, 0.215f, 12.9f, 1, 2, 2}},
    {.label = "bandreject2q5", .gain = 2, .q = 5, .resistors = {4, 0.165f, 16, 1, 2, 2}},
    {.label = "bandreject2q6", .gain = 2, .q = 6, .resistors = {4.7f, 0.139f, 19.1f, 1, 2, 2}},
    {.label = "bandreject2q7", .gain = 2, .q = 7, .resistors = {5.7f, 0.115f, 22.5f, 1, 2, 2}},
    {.label = "bandreject2q8", .gain = 2, .q = 8, .resistors = {6.4f, 0.1f, 25.5f, 1, 2, 2}},
    {.label = "bandreject2q10", .gain = 2, .q = 10, .resistors = {7.95f, 0.08f, 31, 1, 2, 2}},
    {.label = "bandreject2q15", .gain = 2, .q = 15, .resistors = {11.85f, 0.054f, 47, 1, 2, 2}},
    {.label = "bandreject6q2", .gain = 6, .q = 2, .resistors = {1.59f, 0.54f, 6.4f, 1, 2, 6}},
    {.label = "bandreject6q3", .gain = 6, .q = 3, .resistors = {2.35f, 0.3f, 9.55f, 1, 2, 6}},
    {.label = "bandreject6q4", .gain = 6, .q = 4, .resistors = {3.2f, 0.215f, 12.9f, 1, 2, 6}},
    {.label = "bandreject6q5", .gain = 6, .q = 5, .resistors = {4, 0.165f, 16, 1, 2, 6}},
    {.label = "bandreject6q6", .gain = 6, .q = 6, .resistors = {4.7f, 0.139f, 19.1f, 1, 2, 6}},
    {.label = "bandreject6q7", .gain = 6, .q = 7, .resistors = {5.7f, 0.115f, 22.5f, 1, 2, 6}},
    {.label = "bandreject6q8", .gain = 6, .q = 8, .resistors = {6.4f, 0.1f, 25.5f, 1, 2, 6}},
    {.label = "bandreject6q10", .gain = 6, .q = 10, .resistors = {7.95f, 0.08f, 31, 1, 2, 6}},
    {.label = "bandreject6q15", .gain = 6, .q = 15, .resistors = {11.85f, 0.054f, 47, 1, 2, 6}},
    {.label = "bandreject10q2", .gain = 10, .q = 2, .resistors = {1.59f, 0.54f, 6.4f, 1, 2, 10}},
    {.label = "bandreject10q3", .gain = 10, .q = 3, .resistors = {2.35f, 0.3f, 9.55f, 1, 2, 10}},
    {.label = "bandreject10q4", .gain = 10, .q = 4, .resistors = {3.2f, 0.215f, 12.9f, 1, 2, 10}},
    {.label = "bandreject10q5", .gain = 10, .q = 5, .resistors = {4, 0.165f, 16, 1, 2, 10}},
    {.label = "bandreject10q6", .gain = 10, .q = 6, .resistors = {4.7f, 0.139f, 19.1f, 1, 2, 10}},
    {.label = "bandreject10q7", .gain = 10, .q = 7, .resistors = {5.7f, 0.115f, 22.5f, 1, 2, 10}},
    {.label = "bandreject10q8", .gain = 10, .q = 8, .resistors = {6.4f, 0.1f, 25.5f, 1, 2, 10}},
    {.label = "bandreject10q10", .gain = 10, .q = 10, .resistors = {7.95f, 0.08f, 31, 1, 2, 10}},
    {.label = "bandreject10q15", .gain = 10, .q = 15, .resistors = {11.85f, 0.054f, 47, 1, 2, 10}},
};

constexpr auto kDesigns = designEntries(kRows, entryOf);

}  // namespace

std::span<const DesignEntry> bandRejectDesigns() { return kDesigns; }

}  // namespace quorvel
