// The 32 low-pass designs, in the order the family lists them. Each stage is a Sallen-Key
// low-pass stage; its four resistor coefficients are given in the order gainFeedbackSlot,
// gainGroundSlot, series2Slot, series1Slot (stage 1, the input stage, first). The feedback
// capacitor is always C; the shunt capacitor is C or 2 x C (the same for both stages).

#include <array>
#include <optional>
#include <string_view>

#include "design/design_tables.h"

namespace quorvel {
namespace {

// gainFeedbackSlot, gainGroundSlot, series2Slot, series1Slot
using Stage = std::array<float, 4>;

constexpr std::optional<float> butterworth = std::nullopt;

constexpr DesignEntry oneStage(std::string_view label, int type, std::optional<float> ripple,
                               float gain, Stage s, int shuntMultiple) {
  return DesignEntry{label, Family::LowPass, type, ripple, gain, std::nullopt,
                     {s[0], s[1], s[2], s[3], 0, 0, 0, 0}, 4, shuntMultiple, std::nullopt};
}

constexpr DesignEntry twoStages(std::string_view label, int type, std::optional<float> ripple,
                                float gain, Stage s1, Stage s2, int shuntMultiple) {
  return DesignEntry{label, Family::LowPass, type, ripple, gain, std::nullopt,
                     {s1[0], s1[1], s1[2], s1[3], s2[0], s2[1], s2[2], s2[3]}, 8,
                     shuntMultiple, std::nullopt};
}

constexpr std::array<DesignEntry, 32> designs{{
    // 1. 2nd order Butterworth
    oneStage("lpf2bw2", 1, butterworth, 2, {7.0f, 7.0f, 2.25f, 1.13f}, 1),
    oneStage("lpf2bw4", 1, butterworth, 4, {17.6f, 5.7f, 3.75f, 0.7f}, 1),
    oneStage("lpf2bw6", 1, butterworth, 6, {16.0f, 3.2f, 2.25f, 0.625f}, 2),
    oneStage("lpf2bw8", 1, butterworth, 8, {23.3f, 3.3f, 2.5f, 0.53f}, 2),
    oneStage("lpf2bw10", 1, butterworth, 10, {32.0f, 3.5f, 2.77f, 0.46f}, 2),
    // 2. 2nd order Chebyshev
    oneStage("lpf2cha2", 2, 0.5f, 2, {5.26f, 5.26f, 1.5f, 1.125f}, 1),
    oneStage("lpf2cha6", 2, 0.5f, 6, {12.5f, 2.5f, 1.53f, 0.53f}, 2),
    oneStage("lpf2cha10", 2, 0.5f, 10, {25.0f, 2.83f, 2.14f, 0.4f}, 2),
    oneStage("lpf2chb2", 2, 1.0f, 2, {6.0f, 6.0f, 1.57f, 1.43f}, 1),
    oneStage("lpf2chb6", 2, 1.0f, 6, {14.3f, 2.85f, 1.77f, 0.65f}, 2),
    oneStage("lpf2chb10", 2, 1.0f, 10, {28.57f, 3.33f, 2.43f, 0.475f}, 2),
    oneStage("lpf2chc2", 2, 2.0f, 2, {7.14f, 7.14f, 1.53f, 2.0f}, 1),
    oneStage("lpf2chc6", 2, 2.0f, 6, {16.66f, 3.33f, 2.0f, 0.8f}, 2),
    oneStage("lpf2chc10", 2, 2.0f, 10, {33.33f, 3.75f, 2.75f, 0.56f}, 2),
    oneStage("lpf2chd2", 2, 3.0f, 2, {8.0f, 8.0f, 1.5f, 2.5f}, 1),
    oneStage("lpf2chd6", 2, 3.0f, 6, {17.5f, 3.57f, 2.08f, 0.866f}, 2),
    oneStage("lpf2chd10", 2, 3.0f, 10, {35.0f, 4.0f, 2.86f, 0.6f}, 2),
    // 3. 4th order Butterworth
    twoStages("lpf4bw4", 3, butterworth, 4,
              {6.5f, 6.5f, 1.25f, 2.05f}, {7.5f, 7.5f, 3.0f, 0.866f}, 1),
    twoStages("lpf4bw36", 3, butterworth, 36,
              {14.6f, 3.0f, 1.74f, 0.75f}, {17.0f, 3.5f, 2.3f, 0.55f}, 2),
    twoStages("lpf4bw100", 3, butterworth, 100,
              {29.4f, 3.33f, 2.5f, 0.53f}, {34.0f, 3.75f, 3.0f, 0.425f}, 2),
    // 4. 4th order Chebyshev
    twoStages("lpf4cha4", 4, 0.5f, 4,
              {10.0f, 10.0f, 0.53f, 4.44f}, {11.33f, 11.33f, 3.75f, 1.83f}, 1),
    twoStages("lpf4cha36", 4, 0.5f, 36,
              {13.75f, 2.72f, 1.42f, 0.83f}, {26.67f, 5.33f, 3.4f, 1.05f}, 2),
    twoStages("lpf4cha100", 4, 0.5f, 100,
              {27.27f, 3.0f, 2.14f, 0.55f}, {53.85f, 6.0f, 4.57f, 0.75f}, 2),
    twoStages("lpf4chb4", 4, 1.0f, 4,
              {11.67f, 11.67f, 0.475f, 5.33f}, {12.5f, 12.5f, 3.82f, 2.35f}, 1),
    twoStages("lpf4chb36", 4, 1.0f, 36,
              {14.0f, 2.8f, 1.5f, 0.85f}, {30.0f, 6.0f, 3.75f, 1.2f}, 2),
    twoStages("lpf4chb100", 4, 1.0f, 100,
              {28.57f, 3.08f, 2.22f, 0.575f}, {60.0f, 6.67f, 5.0f, 0.9f}, 2),
    twoStages("lpf4chc4", 4, 2.0f, 4,
              {16.0f, 16.0f, 0.36f, 7.78f}, {13.63f, 13.63f, 3.6f, 3.125f}, 1),
    twoStages("lpf4chc36", 4, 2.0f, 36,
              {14.44f, 2.85f, 1.53f, 0.88f}, {33.33f, 6.5f, 4.0f, 1.44f}, 2),
    twoStages("lpf4chc100", 4, 2.0f, 100,
              {28.57f, 3.14f, 2.26f, 0.6f}, {66.67f, 7.14f, 5.55f, 1.04f}, 2),
    twoStages("lpf4chd4", 4, 3.0f, 4,
              {19.44f, 19.44f, 0.3f, 9.33f}, {9.33f, 9.33f, 3.33f, 3.83f}, 1),
    twoStages("lpf4chd36", 4, 3.0f, 36,
              {14.44f, 2.85f, 1.5f, 0.92f}, {33.33f, 6.75f, 4.0f, 1.6f}, 2),
    twoStages("lpf4chd100", 4, 3.0f, 100,
              {28.57f, 3.33f, 2.27f, 0.625f}, {66.67f, 7.5f, 5.75f, 1.13f}, 2),
}};

}  // namespace

std::span<const DesignEntry> lowPassDesigns() { return designs; }

}  // namespace quorvel
