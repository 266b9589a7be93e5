// The 33 high-pass designs, in the order the family lists them. Each stage is an equal-capacitor
// Sallen-Key high-pass stage (both series capacitors C); its four resistor coefficients are
// given in the order gainFeedbackSlot, gainGroundSlot, shuntSlot, feedbackSlot (stage 1, the
// input stage, first).

#include <array>
#include <optional>
#include <string_view>

#include "design/design_tables.h"

namespace quorvel {
namespace {

// gainFeedbackSlot, gainGroundSlot, shuntSlot, feedbackSlot
using Stage = std::array<float, 4>;

constexpr std::optional<float> butterworth = std::nullopt;

constexpr DesignEntry oneStage(std::string_view label, int type, std::optional<float> ripple,
                               float gain, Stage s) {
  return DesignEntry{label, Family::HighPass, type, ripple, gain, std::nullopt,
                     {s[0], s[1], s[2], s[3], 0, 0, 0, 0}, 4, 1, std::nullopt};
}

constexpr DesignEntry twoStages(std::string_view label, int type, std::optional<float> ripple,
                                float gain, Stage s1, Stage s2) {
  return DesignEntry{label, Family::HighPass, type, ripple, gain, std::nullopt,
                     {s1[0], s1[1], s1[2], s1[3], s2[0], s2[1], s2[2], s2[3]}, 8, 1,
                     std::nullopt};
}

// The unity-gain design has no gain-ground resistor: it stands open, its value derived from the
// gain-feedback resistor (openCircuitFactor x that value x K). Its own coefficient is unused.
constexpr int gainFeedbackIndex = 0;
constexpr int gainGroundIndex = 1;

constexpr DesignEntry unityGain(std::string_view label, float gainFeedback, float shunt,
                                float feedback) {
  DesignEntry entry = oneStage(label, 1, butterworth, 1, {gainFeedback, 0, shunt, feedback});
  entry.openCircuit = OpenCircuit{gainGroundIndex, gainFeedbackIndex};
  return entry;
}

constexpr std::array<DesignEntry, 33> designs{{
    // 1. 2nd order Butterworth
    unityGain("hpf2bw1", 2.25f, 2.25f, 1.14f),
    oneStage("hpf2bw2", 1, butterworth, 2, {2.73f, 2.73f, 1.33f, 1.82f}),
    oneStage("hpf2bw4", 1, butterworth, 4, {3.87f, 1.3f, 0.975f, 2.53f}),
    oneStage("hpf2bw6", 1, butterworth, 6, {4.8f, 0.967f, 0.8f, 3.08f}),
    oneStage("hpf2bw8", 1, butterworth, 8, {5.7f, 0.83f, 0.72f, 3.57f}),
    oneStage("hpf2bw10", 1, butterworth, 10, {6.29f, 0.71f, 0.63f, 4.0f}),
    // 2. 2nd order Chebyshev
    oneStage("hpf2cha2", 2, 0.5f, 2, {2.5f, 2.5f, 1.27f, 2.07f}),
    oneStage("hpf2cha6", 2, 0.5f, 6, {4.12f, 0.8f, 0.7f, 3.6f}),
    oneStage("hpf2cha10", 2, 0.5f, 10, {5.33f, 0.59f, 0.52f, 4.8f}),
    oneStage("hpf2chb2", 2, 1.0f, 2, {3.0f, 3.0f, 1.5f, 1.7f}),
    oneStage("hpf2chb6", 2, 1.0f, 6, {4.9f, 1.0f, 0.8f, 3.1f}),
    oneStage("hpf2chb10", 2, 1.0f, 10, {6.4f, 0.7f, 0.63f, 4.0f}),
    oneStage("hpf2chc2", 2, 2.0f, 2, {3.6f, 3.6f, 1.8f, 1.39f}),
    oneStage("hpf2chc6", 2, 2.0f, 6, {5.7f, 1.15f, 0.95f, 2.6f}),
    oneStage("hpf2chc10", 2, 2.0f, 10, {7.4f, 0.85f, 0.75f, 3.4f}),
    oneStage("hpf2chd2", 2, 3.0f, 2, {4.0f, 4.0f, 2.05f, 1.25f}),
    oneStage("hpf2chd6", 2, 3.0f, 6, {6.4f, 1.28f, 1.03f, 2.35f}),
    oneStage("hpf2chd10", 2, 3.0f, 10, {8.0f, 0.9f, 0.8f, 3.1f}),
    // 3. 4th order Butterworth
    twoStages("hpf4bw4", 3, butterworth, 4, {3.4f, 3.4f, 1.7f, 1.5f}, {2.45f, 2.45f, 1.2f, 2.05f}),
    twoStages("hpf4bw36", 3, butterworth, 36, {5.3f, 1.08f, 0.89f, 2.8f},
              {4.5f, 0.91f, 0.75f, 3.3f}),
    twoStages("hpf4bw100", 3, butterworth, 100, {6.9f, 0.78f, 0.68f, 3.65f},
              {6.0f, 0.68f, 0.6f, 4.2f}),
    // 4. 4th order Chebyshev
    twoStages("hpf4cha4", 4, 0.5f, 4, {3.8f, 3.8f, 1.9f, 1.3f}, {4.6f, 4.6f, 2.3f, 1.08f}),
    twoStages("hpf4cha36", 4, 0.5f, 36, {5.5f, 1.1f, 0.925f, 2.7f}, {8.1f, 1.6f, 1.35f, 1.85f}),
    twoStages("hpf4cha100", 4, 0.5f, 100, {7.0f, 0.79f, 0.7f, 3.65f},
              {10.8f, 1.19f, 1.05f, 2.35f}),
    twoStages("hpf4chb4", 4, 1.0f, 4, {4.1f, 4.1f, 2.05f, 1.25f}, {5.5f, 5.5f, 2.75f, 0.925f}),
    twoStages("hpf4chb36", 4, 1.0f, 36, {5.75f, 1.16f, 0.95f, 2.6f},
              {9.25f, 1.9f, 1.55f, 1.65f}),
    twoStages("hpf4chb100", 4, 1.0f, 100, {7.25f, 0.82f, 0.725f, 3.5f},
              {12.1f, 1.38f, 1.2f, 2.05f}),
    twoStages("hpf4chc4", 4, 2.0f, 4, {4.3f, 4.3f, 2.15f, 1.15f}, {6.6f, 6.6f, 3.3f, 0.76f}),
    twoStages("hpf4chc36", 4, 2.0f, 36, {6.0f, 1.2f, 1.0f, 2.5f}, {10.8f, 2.05f, 1.8f, 1.4f}),
    twoStages("hpf4chc100", 4, 2.0f, 100, {7.5f, 0.825f, 0.75f, 3.35f},
              {14.0f, 1.55f, 1.4f, 1.8f}),
    twoStages("hpf4chd4", 4, 3.0f, 4, {4.5f, 4.5f, 2.25f, 1.15f}, {7.4f, 7.4f, 3.6f, 0.69f}),
    twoStages("hpf4chd36", 4, 3.0f, 36, {6.1f, 1.28f, 1.03f, 2.5f},
              {11.8f, 2.3f, 1.95f, 1.28f}),
    twoStages("hpf4chd100", 4, 3.0f, 100, {7.7f, 0.87f, 0.77f, 3.25f},
              {15.0f, 1.68f, 1.5f, 1.68f}),
}};

}  // namespace

std::span<const DesignEntry> highPassDesigns() { return designs; }

}  // namespace quorvel
