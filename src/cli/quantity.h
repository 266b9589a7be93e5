#pragma once
// Quantities as engineers type them on a command line: a number, then perhaps an SI prefix,
// then perhaps the unit's symbol: 10n, 4.7nF, .01u, 1k, 12.5kHz, 2.5M.
//
//   prefixes  p 1E-12, n 1E-9, u (or the micro sign) 1E-6, m 1E-3, k or K 1E3, M 1E6, G 1E9
//   unit      its symbol in any case (F or f, Hz or hz), with or without a prefix before it
//   bare      a number with neither stays in the unit's bare scale: microfarads for C
//             (kMicrofarads), hertz for F (kHertz)
//
// m is milli and M mega; there is no femto, so a lone f after a number is the unit farad.
// The number itself is read by the caller's own rule; quantityNumber only moves its decimal
// exponent by the prefix, so 10n and .01 (in microfarads) are the same decimal and read as
// the same value.

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// A unit: its symbol, and the power of ten of the SI base unit that a bare number stands for.
struct QuantityUnit {
  std::string_view symbol;
  int bareExponent;
};
inline constexpr QuantityUnit kMicrofarads{"F", -6};
inline constexpr QuantityUnit kHertz{"Hz", 0};
inline constexpr QuantityUnit kVolts{"V", 0};

// What went wrong with a quantity, each with its message (quantityFaultText).
enum class QuantityFault {
  NotANumber,     // "is not a number"
  NoDigits,       // "has no digits before its unit letter" (M, nF, kHz)
  OutOfRange,     // "is out of range"
};
std::string quantityFaultText(QuantityFault fault);

// The number of `text` in the unit's bare scale, as decimal text for a number reader: the text
// itself when it has neither prefix nor unit; otherwise the number before them with its
// exponent moved ("4.7nF" in microfarads: "4.7e-3"). A prefix or unit with nothing but a sign,
// a point or blanks before it gives NoDigits; a malformed exponent before a prefix gives NotANumber.
struct QuantityNumber {
  std::optional<std::string> number;
  QuantityFault fault = QuantityFault::NotANumber;  // when there is no number
};
QuantityNumber quantityNumber(std::string_view text, QuantityUnit unit);

// A quantity read in full as a finite double in the unit's bare scale: digits with at most one
// point, an optional sign and an optional E exponent, then prefix and unit as above. A value
// beyond double range is OutOfRange; zero and negative values are the caller's to judge.
struct QuantityValue {
  std::optional<double> value;
  QuantityFault fault = QuantityFault::NotANumber;  // when there is no value
};
QuantityValue readQuantity(std::string_view text, QuantityUnit unit);

}  // namespace quorvel
