#include "cli/option_value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace quorvel {

namespace {

constexpr std::size_t kMostWholeDigits = 20;  // as many as 18446744073709551615 has

}  // namespace

std::optional<double> readDecimal(const std::string& text, std::string* why) {
  *why = "is not a number";
  if (text.empty() || text.find_first_not_of("0123456789.+-eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double x = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  if (errno == ERANGE || !std::isfinite(x)) {
    *why = "is out of range";
    return std::nullopt;
  }
  return x;
}

std::optional<unsigned long long> readWholeNumber(const std::string& text, std::string* why) {
  *why = "is not a whole number";
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  if (text.size() > kMostWholeDigits) {
    *why = "has too many digits";
    return std::nullopt;
  }
  errno = 0;
  char* end = nullptr;
  const unsigned long long x = std::strtoull(text.c_str(), &end, 10);
  if (errno == ERANGE) *why = "is out of range";
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  return x;
}

std::optional<long long> readWholeNumberFrom(const std::string& text, long long least, long long most) {
  std::string why;
  const std::optional<unsigned long long> n = readWholeNumber(text, &why);
  if (!n || *n > static_cast<unsigned long long>(most)) return std::nullopt;
  const auto x = static_cast<long long>(*n);
  if (x < least) return std::nullopt;
  return x;
}

std::optional<double> readPositiveQuantity(const std::string& text, QuantityUnit unit, std::string* why) {
  const QuantityValue q = readQuantity(text, unit);
  if (!q.value) {
    *why = quantityFaultText(q.fault);
  } else if (*q.value == 0) {
    *why = "is zero";
  } else if (*q.value < 0) {
    *why = "is negative";
  } else {
    return q.value;
  }
  return std::nullopt;
}

std::vector<std::string> commaSeparated(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) return parts;
    from = comma + 1;
  }
}

}  // namespace quorvel
