/*
 * Text is peeled from the right, unit first and then prefix, and what remains must be a plain
 * decimal number: 4.7nF loses F, then n, and gives 4.7 * 1e-9.
 */
#include "designer/quantity_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quorvel {

std::optional<Quantity> readQuantity(std::string_view text, std::string_view unit) {
  Quantity q;
  if (!unit.empty() && text.size() > unit.size() && text.ends_with(unit)) {
    text.remove_suffix(unit.size());
    q.scaled = true;
  }
  double scale = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'p': scale = 1e-12; break;
      case 'n': scale = 1e-9; break;
      case 'u': scale = 1e-6; break;
      case 'm': scale = 1e-3; break;
      case 'k': scale = 1e3; break;
      case 'M': scale = 1e6; break;
      case 'G': scale = 1e9; break;
      default: break;
    }
    if (scale != 1) {
      text.remove_suffix(1);
      q.scaled = true;
    }
  }
  const std::string number(text);
  // strtod alone would also take leading spaces, inf, nan and hexadecimal.
  if (number.empty() || number.find_first_not_of("0123456789.+-eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  // strtod never clears errno, so an old error would otherwise reject a good number.
  errno = 0;
  const double x = std::strtod(number.c_str(), &end);
  if (end != number.c_str() + number.size() || errno != 0 || !std::isfinite(x)) return std::nullopt;
  q.value = x * scale;
  return q;
}

}  // namespace quorvel
