// The 33 high-pass designs, in the order the family lists them. Each stage is an equal-capacitor
// Sallen-Key high-pass stage (both series capacitors C; stage 1, the input stage, first).

#include <optional>
#include <string_view>

#include "catalogue/component_order.h"
#include "catalogue/design_tables.h"
#include "catalogue/table_rows.h"

namespace quorvel {
namespace {

// A stage's resistor coefficients.
struct Stage {
  float gainFeedback;
  float gainGround;
  float ground;
  float feedback;
};

struct Row {
  std::string_view label;
  int type;                                      // the family-menu answer
  std::optional<float> rippleDb = std::nullopt;  // none: Butterworth
  float gain;
  Stage stage1;
  Stage stage2 = {};  // 4th order (types 3 and 4) only
  // The unity-gain design has no gain-ground resistor: it stands open, its value derived from
  // the gain-feedback resistor (openCircuitFactor x that value x K). Its coefficient is unused.
  bool gainGroundOpen = false;
};

constexpr void placeStage(DesignEntry& entry, int first, const Stage& s) {
  using namespace sallen_key;
  entry.coefficients[first + gainFeedback] = s.gainFeedback;
  entry.coefficients[first + gainGround] = s.gainGround;
  entry.coefficients[first + highPassGround] = s.ground;
  entry.coefficients[first + highPassFeedback] = s.feedback;
}

// Types 1 and 2 are of 2nd order, one stage; types 3 and 4 of 4th order, two stages.
constexpr int stagesOf(const Row& row) { return row.type >= 3 ? 2 : 1; }

constexpr DesignEntry entryOf(const Row& row) {
  DesignEntry entry{.label = row.label,
                    .family = Family::HighPass,
                    .typeChoice = row.type,
                    .rippleDb = row.rippleDb,
                    .gain = row.gain,
                    .coefficients = {},
                    .coefficientCount = stagesOf(row) * kResistorsPerStage};
  placeStage(entry, 0, row.stage1);
  if (stagesOf(row) == 2) placeStage(entry, kResistorsPerStage, row.stage2);
  if (row.gainGroundOpen) {
    entry.openCircuit =
        OpenCircuit{.resistor = sallen_key::gainGround, .reference = sallen_key::gainFeedback};
  }
  return entry;
}

// Stages as {gainFeedback, gainGround, ground, feedback}.
constexpr Row kRows[] = {
    // 1. 2nd order Butterworth
    {.label = "hpf2bw1", .type = 1, .gain = 1,
     .stage1 = {2.25f, 0, 2.25f, 1.14f}, .gainGroundOpen = true},
    {.label = "hpf2bw2", .type = 1, .gain = 2, .stage1 = {2.73f, 2.73f, 1.33f, 1.82f}},
    {.label = "hpf2bw4", .type = 1, .gain = 4, .stage1 = {3.87f, 1.3f, 0.975f, 2.53f}},
    {.label = "hpf2bw6", .type = 1, .gain = 6, .stage1 = {4.8f, 0.967f, 0.8f, 3.08f}},
    {.label = "hpf2bw8", .type = 1, .gain = 8, .stage1 = {5.7f, 0.83f, 0.72f, 3.57f}},
    {.label = "hpf2bw10", .type = 1, .gain = 10, .stage1 = {6.29f, 0.71f, 0.63f, 4.0f}},
    // 2. 2nd order Chebyshev
    {.label = "hpf2cha2", .type = 2, .rippleDb = 0.5f, .gain = 2,
     .stage1 = {2.5f, 2.5f, 1.27f, 2.07f}},
    {.label = "hpf2cha6", .type = 2, .rippleDb = 0.5f, .gain = 6,
     .stage1 = {4.12f, 0.8f, 0.7f, 3.6f}},
    {.label = "hpf2cha10", .type = 2, .rippleDb = 0.5f, .gain = 10,
     .stage1 = {5.33f, 0.59f, 0.52f, 4.8f}},
    {.label = "hpf2chb2", .type = 2, .rippleDb = 1.0f, .gain = 2,
     .stage1 = {3.0f, 3.0f, 1.5f, 1.7f}},
    {.label = "hpf2chb6", .type = 2, .rippleDb = 1.0f, .gain = 6,
     .stage1 = {4.9f, 1.0f, 0.8f, 3.1f}},
    {.label = "hpf2chb10", .type = 2, .rippleDb = 1.0f, .gain = 10,
     .stage1 = {6.4f, 0.7f, 0.63f, 4.0f}},
    {.label = "hpf2chc2", .type = 2, .rippleDb = 2.0f, .gain = 2,
     .stage1 = {3.6f, 3.6f, 1.8f, 1.39f}},
    {.label = "hpf2chc6", .type = 2, .rippleDb = 2.0f, .gain = 6,
     .stage1 = {5.7f, 1.15f, 0.95f, 2.6f}},
    {.label = "hpf2chc10", .type = 2, .rippleDb = 2.0f, .gain = 10,
     .stage1 = {7.4f, 0.85f, 0.75f, 3.4f}},
    {.label = "hpf2chd2", .type = 2, .rippleDb = 3.0f, .gain = 2,
     .stage1 = {4.0f, 4.0f, 2.05f, 1.25f}},
    {.label = "hpf2chd6", .type = 2, .rippleDb = 3.0f, .gain = 6,
     .stage1 = {6.4f, 1.28f, 1.03f, 2.35f}},
    {.label = "hpf2chd10", .type = 2, .rippleDb = 3.0f, .gain = 10,
     .stage1 = {8.0f, 0.9f, 0.8f, 3.1f}},
    // 3. 4th order Butterworth
    {.label = "hpf4bw4", .type = 3, .gain = 4,
     .stage1 = {3.4f, 3.4f, 1.7f, 1.5f}, .stage2 = {2.45f, 2.45f, 1.2f, 2.05f}},
    {.label = "hpf4bw36", .type = 3, .gain = 36,
     .stage1 = {5.3f, 1.08f, 0.89f, 2.8f}, .stage2 = {4.5f, 0.91f, 0.75f, 3.3f}},
    {.label = "hpf4bw100", .type = 3, .gain = 100,
     .stage1 = {6.9f, 0.78f, 0.68f, 3.65f}, .stage2 = {6.0f, 0.68f, 0.6f, 4.2f}},
    // 4. 4th order Chebyshev
    {.label = "hpf4cha4", .type = 4, .rippleDb = 0.5f, .gain = 4,
     .stage1 = {3.8f, 3.8f, 1.9f, 1.3f}, .stage2 = {4.6f, 4.6f, 2.3f, 1.08f}},
    {.label = "hpf4cha36", .type = 4, .rippleDb = 0.5f, .gain = 36,
     .stage1 = {5.5f, 1.1f, 0.925f, 2.7f}, .stage2 = {8.1f, 1.6f, 1.35f, 1.85f}},
    {.label = "hpf4cha100", .type = 4, .rippleDb = 0.5f, .gain = 100,
     .stage1 = {7.0f, 0.79f, 0.7f, 3.65f}, .stage2 = {10.8f, 1.19f, 1.05f, 2.35f}},
    {.label = "hpf4chb4", .type = 4, .rippleDb = 1.0f, .gain = 4,
     .stage1 = {4.1f, 4.1f, 2.05f, 1.25f}, .stage2 = {5.5f, 5.5f, 2.75f, 0.925f}},
    {.label = "hpf4chb36", .type = 4, .rippleDb = 1.0f, .gain = 36,
     .stage1 = {5.75f, 1.16f, 0.95f, 2.6f}, .stage2 = {9.25f, 1.9f, 1.55f, 1.65f}},
    {.label = "hpf4chb100", .type = 4, .rippleDb = 1.0f, .gain = 100,
     .stage1 = {7.25f, 0.82f, 0.725f, 3.5f}, .stage2 = {12.1f, 1.38f, 1.2f, 2.05f}},
    {.label = "hpf4chc4", .type = 4, .rippleDb = 2.0f, .gain = 4,
     .stage1 = {4.3f, 4.3f, 2.15f, 1.15f}, .stage2 = {6.6f, 6.6f, 3.3f, 0.76f}},
    {.label = "hpf4chc36", .type = 4, .rippleDb = 2.0f, .gain = 36,
     .stage1 = {6.0f, 1.2f, 1.0f, 2.5f}, .stage2 = {10.8f, 2.05f, 1.8f, 1.4f}},
    {.label = "hpf4chc100", .type = 4, .rippleDb = 2.0f, .gain = 100,
     .stage1 = {7.5f, 0.825f, 0.75f, 3.35f}, .stage2 = {14.0f, 1.55f, 1.4f, 1.8f}},
    {.label = "hpf4chd4", .type = 4, .rippleDb = 3.0f, .gain = 4,
     .stage1 = {4.5f, 4.5f, 2.25f, 1.15f}, .stage2 = {7.4f, 7.4f, 3.6f, 0.69f}},
    {.label = "hpf4chd36", .type = 4, .rippleDb = 3.0f, .gain = 36,
     .stage1 = {6.1f, 1.28f, 1.03f, 2.5f}, .stage2 = {11.8f, 2.3f, 1.95f, 1.28f}},
    {.label = "hpf4chd100", .type = 4, .rippleDb = 3.0f, .gain = 100,
     .stage1 = {7.7f, 0.87f, 0.77f, 3.25f}, .stage2 = {15.0f, 1.68f, 1.5f, 1.68f}},
};

constexpr auto kDesigns = designEntries(kRows, entryOf);

}  // namespace

std::span<const DesignEntry> highPassDesigns() { return kDesigns; }

}  // namespace quorvel
