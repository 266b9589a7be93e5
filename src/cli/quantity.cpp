#include "cli/quantity.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace quorvel {

namespace {

constexpr long long kExponentCap = 100000;  // far beyond any floating-point range

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool endsWithSymbol(std::string_view text, std::string_view symbol) {
  if (text.size() < symbol.size()) return false;
  const std::string_view tail = text.substr(text.size() - symbol.size());
  for (std::size_t i = 0; i < symbol.size(); ++i) {
    if (lower(tail[i]) != lower(symbol[i])) return false;
  }
  return true;
}

// The power of ten of the prefix `text` ends with, and how many bytes it takes.
struct Prefix {
  int exponent = 0;
  std::size_t bytes = 0;
};

Prefix prefixAtEnd(std::string_view text) {
  if (text.ends_with("\xC2\xB5") || text.ends_with("\xCE\xBC")) return {-6, 2};  // micro and mu
  if (text.empty()) return {};
  switch (text.back()) {
    case 'p': return {-12, 1};
    case 'n': return {-9, 1};
    case 'u': return {-6, 1};
    case 'm': return {-3, 1};
    case 'k':
    case 'K': return {3, 1};
    case 'M': return {6, 1};
    case 'G': return {9, 1};
    default: return {};
  }
}

// The number before a quantity's prefix and unit, and how far they move its exponent.
struct Split {
  std::string_view number;
  bool suffixed = false;
  int shift = 0;
};

Split splitQuantity(std::string_view text, QuantityUnit unit) {
  Split s{text};
  int prefixExponent = 0;
  if (endsWithSymbol(s.number, unit.symbol)) {
    s.number.remove_suffix(unit.symbol.size());
    s.suffixed = true;
    while (!s.number.empty() && isBlank(s.number.back())) s.number.remove_suffix(1);
  }
  if (const Prefix p = prefixAtEnd(s.number); p.bytes > 0) {
    s.number.remove_suffix(p.bytes);
    prefixExponent = p.exponent;
    s.suffixed = true;
    while (!s.number.empty() && isBlank(s.number.back())) s.number.remove_suffix(1);
  }
  if (s.suffixed) s.shift = prefixExponent - unit.bareExponent;
  return s;
}

// Nothing but signs, points and blanks before a prefix or unit: no number at all ("M", "-k").
bool lacksDigits(std::string_view text) { return text.find_first_not_of("+-. \t") == std::string_view::npos; }

// `number` with its decimal exponent (after E, e, D or d; blanks inside skipped) moved by
// `shift`; nothing when the exponent is not a signed whole number.
std::optional<std::string> shifted(std::string_view number, int shift) {
  if (shift == 0) return std::string(number);
  const std::size_t mark = number.find_first_of("EeDd");
  long long exponent = 0;
  if (mark != std::string_view::npos) {
    bool negative = false, signSeen = false, digitSeen = false;
    for (char c : number.substr(mark + 1)) {
      if (isBlank(c)) continue;
      if ((c == '+' || c == '-') && !signSeen && !digitSeen) {
        signSeen = true;
        negative = c == '-';
      } else if (isDigit(c)) {
        digitSeen = true;
        exponent = std::min(exponent * 10 + (c - '0'), kExponentCap);
      } else {
        return std::nullopt;
      }
    }
    if (negative) exponent = -exponent;
  }
  return std::string(number.substr(0, mark)) + "e" + std::to_string(exponent + shift);
}

// Digits with at most one point (at least one digit), an optional sign before them and an
// optional E exponent with digits after them; blanks only before it all.
bool isPlainDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (isBlank(text[i]) || text[i] == '\n' || text[i] == '\r' || text[i] == '\v' ||
                             text[i] == '\f')) {
    ++i;
  }
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < text.size() && (isDigit(text[i]) || (text[i] == '.' && !point)); ++i) {
    digits = digits || isDigit(text[i]);
    point = point || text[i] == '.';
  }
  if (!digits) return false;
  if (i == text.size()) return true;
  if (text[i] != 'e' && text[i] != 'E') return false;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return false;
  }
  return true;
}

}  // namespace

std::string quantityFaultText(QuantityFault fault) {
  switch (fault) {
    case QuantityFault::NotANumber: return "is not a number";
    case QuantityFault::NoDigits: return "has no digits before its unit letter";
    case QuantityFault::OutOfRange: return "is out of range";
  }
  return "is not a number";
}

QuantityNumber quantityNumber(std::string_view text, QuantityUnit unit) {
  const Split s = splitQuantity(text, unit);
  if (!s.suffixed) return {std::string(text)};
  if (lacksDigits(s.number)) return {std::nullopt, QuantityFault::NoDigits};
  return {shifted(s.number, s.shift)};
}

QuantityValue readQuantity(std::string_view text, QuantityUnit unit) {
  const Split s = splitQuantity(text, unit);
  if (s.suffixed && lacksDigits(s.number)) return {std::nullopt, QuantityFault::NoDigits};
  if (!isPlainDecimal(s.number)) return {};
  const std::optional<std::string> number = shifted(s.number, s.shift);
  if (!number) return {};
  errno = 0;
  char* end = nullptr;
  const double x = std::strtod(number->c_str(), &end);
  if (end != number->c_str() + number->size()) return {};
  if (errno == ERANGE || !std::isfinite(x)) return {std::nullopt, QuantityFault::OutOfRange};
  return {x};
}

}  // namespace quorvel
