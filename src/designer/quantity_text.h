#pragma once
// A quantity as an engineer writes it: a decimal number, perhaps with an SI prefix (p, n, u,
// m, k, M, G) and the unit's symbol after it: 10n, 4.7nF, .01u, 1k, 12.5kHz, 2.2Mohm.

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct Quantity {
  double value = 0;      // prefix applied
  bool scaled = false;   // a prefix or the unit was written
};

// `unit` is the symbol the text may end with ("F", "Hz", "ohm"); nothing when the text is not
// such a quantity.
std::optional<Quantity> readQuantity(std::string_view text, std::string_view unit);

}  // namespace quorvel
