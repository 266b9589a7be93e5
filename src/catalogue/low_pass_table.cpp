// The 32 low-pass designs, in the order the family lists them. Each stage is a Sallen-Key
// low-pass stage (stage 1, the input stage, first). The feedback capacitor is always C; the
// shunt capacitor is C or 2 x C (the same for both stages).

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
  float secondSeries;
  float input;
};

struct Row {
  std::string_view label;
  int type;                                      // the family-menu answer
  std::optional<float> rippleDb = std::nullopt;  // none: Butterworth
  float gain;
  Stage stage1;
  Stage stage2 = {};  // 4th order (types 3 and 4) only
  int shuntMultiple;
};

constexpr void placeStage(DesignEntry& entry, int first, const Stage& s) {
  using namespace sallen_key;
  entry.coefficients[first + gainFeedback] = s.gainFeedback;
  entry.coefficients[first + gainGround] = s.gainGround;
  entry.coefficients[first + lowPassSecondSeries] = s.secondSeries;
  entry.coefficients[first + lowPassInput] = s.input;
}

// Types 1 and 2 are of 2nd order, one stage; types 3 and 4 of 4th order, two stages.
constexpr int stagesOf(const Row& row) { return row.type >= 3 ? 2 : 1; }

constexpr DesignEntry entryOf(const Row& row) {
  DesignEntry entry{.label = row.label,
                    .family = Family::LowPass,
                    .typeChoice = row.type,
                    .rippleDb = row.rippleDb,
                    .gain = row.gain,
                    .coefficients = {},
                    .coefficientCount = stagesOf(row) * kResistorsPerStage,
                    .capacitorMultiple = row.shuntMultiple};
  placeStage(entry, 0, row.stage1);
  if (stagesOf(row) == 2) placeStage(entry, kResistorsPerStage, row.stage2);
  return entry;
}

// Stages as {gainFeedback, gainGround, secondSeries, input}.
constexpr Row kRows[] = {
    // 1. 2nd order Butterworth
    {.label = "lpf2bw2", .type = 1, .gain = 2,
     .stage1 = {7.0f, 7.0f, 2.25f, 1.13f}, .shuntMultiple = 1},
    {.label = "lpf2bw4", .type = 1, .gain = 4,
     .stage1 = {17.6f, 5.7f, 3.75f, 0.7f}, .shuntMultiple = 1},
    {.label = "lpf2bw6", .type = 1, .gain = 6,
     .stage1 = {16.0f, 3.2f, 2.25f, 0.625f}, .shuntMultiple = 2},
    {.label = "lpf2bw8", .type = 1, .gain = 8,
     .stage1 = {23.3f, 3.3f, 2.5f, 0.53f}, .shuntMultiple = 2},
    {.label = "lpf2bw10", .type = 1, .gain = 10,
     .stage1 = {32.0f, 3.5f, 2.77f, 0.46f}, .shuntMultiple = 2},
    // 2. 2nd order Chebyshev
    {.label = "lpf2cha2", .type = 2, .rippleDb = 0.5f, .gain = 2,
     .stage1 = {5.26f, 5.26f, 1.5f, 1.125f}, .shuntMultiple = 1},
    {.label = "lpf2cha6", .type = 2, .rippleDb = 0.5f, .gain = 6,
     .stage1 = {12.5f, 2.5f, 1.53f, 0.53f}, .shuntMultiple = 2},
    {.label = "lpf2cha10", .type = 2, .rippleDb = 0.5f, .gain = 10,
     .stage1 = {25.0f, 2.83f, 2.14f, 0.4f}, .shuntMultiple = 2},
    {.label = "lpf2chb2", .type = 2, .rippleDb = 1.0f, .gain = 2,
     .stage1 = {6.0f, 6.0f, 1.57f, 1.43f}, .shuntMultiple = 1},
    {.label = "lpf2chb6", .type = 2, .rippleDb = 1.0f, .gain = 6,
     .stage1 = {14.3f, 2.85f, 1.77f, 0.65f}, .shuntMultiple = 2},
    {.label = "lpf2chb10", .type = 2, .rippleDb = 1.0f, .gain = 10,
     .stage1 = {28.57f, 3.33f, 2.43f, 0.475f}, .shuntMultiple = 2},
    {.label = "lpf2chc2", .type = 2, .rippleDb = 2.0f, .gain = 2,
     .stage1 = {7.14f, 7.14f, 1.53f, 2.0f}, .shuntMultiple = 1},
    {.label = "lpf2chc6", .type = 2, .rippleDb = 2.0f, .gain = 6,
     .stage1 = {16.66f, 3.33f, 2.0f, 0.8f}, .shuntMultiple = 2},
    {.label = "lpf2chc10", .type = 2, .rippleDb = 2.0f, .gain = 10,
     .stage1 = {33.33f, 3.75f, 2.75f, 0.56f}, .shuntMultiple = 2},
    {.label = "lpf2chd2", .type = 2, .rippleDb = 3.0f, .gain = 2,
     .stage1 = {8.0f, 8.0f, 1.5f, 2.5f}, .shuntMultiple = 1},
    {.label = "lpf2chd6", .type = 2, .rippleDb = 3.0f, .gain = 6,
     .stage1 = {17.5f, 3.57f, 2.08f, 0.866f}, .shuntMultiple = 2},
    {.label = "lpf2chd10", .type = 2, .rippleDb = 3.0f, .gain = 10,
     .stage1 = {35.0f, 4.0f, 2.86f, 0.6f}, .shuntMultiple = 2},
    // 3. 4th order Butterworth
    {.label = "lpf4bw4", .type = 3, .gain = 4,
     .stage1 = {6.5f, 6.5f, 1.25f, 2.05f},
     .stage2 = {7.5f, 7.5f, 3.0f, 0.866f}, .shuntMultiple = 1},
    {.label = "lpf4bw36", .type = 3, .gain = 36,
     .stage1 = {14.6f, 3.0f, 1.74f, 0.75f},
     .stage2 = {17.0f, 3.5f, 2.3f, 0.55f}, .shuntMultiple = 2},
    {.label = "lpf4bw100", .type = 3, .gain = 100,
     .stage1 = {29.4f, 3.33f, 2.5f, 0.53f},
     .stage2 = {34.0f, 3.75f, 3.0f, 0.425f}, .shuntMultiple = 2},
    // 4. 4th order Chebyshev
    {.label = "lpf4cha4", .type = 4, .rippleDb = 0.5f, .gain = 4,
     .stage1 = {10.0f, 10.0f, 0.53f, 4.44f},
     .stage2 = {11.33f, 11.33f, 3.75f, 1.83f}, .shuntMultiple = 1},
    {.label = "lpf4cha36", .type = 4, .rippleDb = 0.5f, .gain = 36,
     .stage1 = {13.75f, 2.72f, 1.42f, 0.83f},
     .stage2 = {26.67f, 5.33f, 3.4f, 1.05f}, .shuntMultiple = 2},
    {.label = "lpf4cha100", .type = 4, .rippleDb = 0.5f, .gain = 100,
     .stage1 = {27.27f, 3.0f, 2.14f, 0.55f},
     .stage2 = {53.85f, 6.0f, 4.57f, 0.75f}, .shuntMultiple = 2},
    {.label = "lpf4chb4", .type = 4, .rippleDb = 1.0f, .gain = 4,
     .stage1 = {11.67f, 11.67f, 0.475f, 5.33f},
     .stage2 = {12.5f, 12.5f, 3.82f, 2.35f}, .shuntMultiple = 1},
    {.label = "lpf4chb36", .type = 4, .rippleDb = 1.0f, .gain = 36,
     .stage1 = {14.0f, 2.8f, 1.5f, 0.85f},
     .stage2 = {30.0f, 6.0f, 3.75f, 1.2f}, .shuntMultiple = 2},
    {.label = "lpf4chb100", .type = 4, .rippleDb = 1.0f, .gain = 100,
     .stage1 = {28.57f, 3.08f, 2.22f, 0.575f},
     .stage2 = {60.0f, 6.67f, 5.0f, 0.9f}, .shuntMultiple = 2},
    {.label = "lpf4chc4", .type = 4, .rippleDb = 2.0f, .gain = 4,
     .stage1 = {16.0f, 16.0f, 0.36f, 7.78f},
     .stage2 = {13.63f, 13.63f, 3.6f, 3.125f}, .shuntMultiple = 1},
    {.label = "lpf4chc36", .type = 4, .rippleDb = 2.0f, .gain = 36,
     .stage1 = {14.44f, 2.85f, 1.53f, 0.88f},
     .stage2 = {33.33f, 6.5f, 4.0f, 1.44f}, .shuntMultiple = 2},
    {.label = "lpf4chc100", .type = 4, .rippleDb = 2.0f, .gain = 100,
     .stage1 = {28.57f, 3.14f, 2.26f, 0.6f},
     .stage2 = {66.67f, 7.14f, 5.55f, 1.04f}, .shuntMultiple = 2},
    {.label = "lpf4chd4", .type = 4, .rippleDb = 3.0f, .gain = 4,
     .stage1 = {19.44f, 19.44f, 0.3f, 9.33f},
     .stage2 = {9.33f, 9.33f, 3.33f, 3.83f}, .shuntMultiple = 1},
    {.label = "lpf4chd36", .type = 4, .rippleDb = 3.0f, .gain = 36,
     .stage1 = {14.44f, 2.85f, 1.5f, 0.92f},
     .stage2 = {33.33f, 6.75f, 4.0f, 1.6f}, .shuntMultiple = 2},
    {.label = "lpf4chd100", .type = 4, .rippleDb = 3.0f, .gain = 100,
     .stage1 = {28.57f, 3.33f, 2.27f, 0.625f},
     .stage2 = {66.67f, 7.5f, 5.75f, 1.13f}, .shuntMultiple = 2},
};

constexpr auto kDesigns = designEntries(kRows, entryOf);

}  // namespace

std::span<const DesignEntry> lowPassDesigns() { return kDesigns; }

}  // namespace quorvel
