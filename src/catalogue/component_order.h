#pragma once
// Where each resistor of a design stands among its coefficients (and so among its computed
// resistor values): the one place that names the families' component order.

namespace quorvel {

// A Sallen-Key stage has four resistors; a two-stage design gives stage 1's four first.
inline constexpr int kResistorsPerStage = 4;

// The resistors of one Sallen-Key stage. Both families give the gain-setting pair first; the
// other two are the series pair (low-pass) or the feedback and ground resistors (high-pass).
namespace sallen_key {
inline constexpr int gainFeedback = 0;  // output to the inverting input
inline constexpr int gainGround = 1;    // inverting input to ground
inline constexpr int lowPassSecondSeries = 2;  // junction to the non-inverting input
inline constexpr int lowPassInput = 3;         // input to the junction
inline constexpr int highPassGround = 2;       // non-inverting input to ground
inline constexpr int highPassFeedback = 3;     // junction to the output
}  // namespace sallen_key

// The multiple-feedback stage (band-pass choice 1, and the first amplifier of the
// positive-feedback band-pass and of the band-reject designs).
namespace mfb {
inline constexpr int input = 0;
inline constexpr int ground = 1;    // the shunt resistor
inline constexpr int feedback = 2;  // of the multiple-feedback and band-reject designs
}  // namespace mfb

// The positive-feedback band-pass: the input resistor's value also stands at the first
// amplifier's feedback resistor and at the coupling resistor.
namespace positive_feedback {
inline constexpr int input = 0;
inline constexpr int ground = 1;
inline constexpr int positiveFeedback = 2;  // second output back to the input junction
inline constexpr int secondFeedback = 3;    // the second amplifier's feedback
// The program gives the input resistor's three places one value; a set of standard values may
// give the feedback and coupling resistors their own in these places after the coefficients
// (0, as the program leaves them: the input resistor's value).
inline constexpr int ownFeedback = 4;
inline constexpr int ownCoupling = 5;
}  // namespace positive_feedback

// The band-reject designs: the multiple-feedback stage, then the summing amplifier.
namespace band_reject {
inline constexpr int input = mfb::input;
inline constexpr int ground = mfb::ground;
inline constexpr int feedback = mfb::feedback;
inline constexpr int summingInput = 3;    // the input straight to the summing node
inline constexpr int coupling = 4;        // the first output to the summing node
inline constexpr int secondFeedback = 5;  // the summing amplifier's feedback
}  // namespace band_reject

}  // namespace quorvel
