#include "text/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorvel {

std::string formatNumber(float x) {
  if (x == 0.0f) return " 0 ";
  std::string out = std::signbit(x) ? "-" : " ";
  if (!std::isfinite(x)) return out + (std::isnan(x) ? "NaN " : "Inf ");  // never produced

  // A 16-digit decimal expansion of the magnitude: "d.ddddddddddddddde+XX".
  char expansion[40];
  std::snprintf(expansion, sizeof expansion, "%.15e", std::fabs(static_cast<double>(x)));
  std::string digits;
  digits.push_back(expansion[0]);
  digits.append(expansion + 2, 15);
  const int scientific = std::atoi(expansion + 18);

  // Cut to 7 significant digits; an eighth digit of 5 or more raises the seventh (ties up).
  std::string kept = digits.substr(0, 7);
  int e = scientific - 6;  // magnitude = kept x 10^e
  if (digits[7] >= '5') {
    int i = 6;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      kept = "1000000";
      ++e;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') {
    kept.pop_back();
    ++e;
  }
  const int n = static_cast<int>(kept.size());

  if (std::abs(e) > 7 || e + n > 7) {
    const int exponent = e + n - 1;
    out += kept[0];
    if (n > 1) {
      out += '.';
      out.append(kept, 1);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += tail;
  } else if (e >= 0) {
    out += kept;
    out.append(static_cast<std::size_t>(e), '0');
  } else if (e + n > 0) {
    out.append(kept, 0, static_cast<std::size_t>(e + n));
    out += '.';
    out.append(kept, static_cast<std::size_t>(e + n));
  } else {
    out += '.';
    out.append(static_cast<std::size_t>(-(e + n)), '0');
    out += kept;
  }
  out += ' ';
  return out;
}

}  // namespace quorvel
