#include "cli/option_value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace quorvel {

namespace {

constexpr std::size_t kMostWholeDigits = 20;  // as many as 18446744073709551615 has

}  // namespace

Result<double> readDecimal(const std::string& text) {
  const Refusal notANumber = Refusal::ofValue(Field::None, text, "is not a number");
  if (text.empty() || text.find_first_not_of("0123456789.+-eE") != std::string::npos) return notANumber;
  char* end = nullptr;
  errno = 0;
  const double x = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return notANumber;
  if (errno == ERANGE || !std::isfinite(x)) return Refusal::ofValue(Field::None, text, "is out of range");
  return x;
}

Result<unsigned long long> readWholeNumber(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return Refusal::ofValue(Field::None, text, "is not a whole number");
  }
  if (text.size() > kMostWholeDigits) return Refusal::ofValue(Field::None, text, "has too many digits");
  errno = 0;
  char* end = nullptr;
  const unsigned long long x = std::strtoull(text.c_str(), &end, 10);
  if (errno == ERANGE) return Refusal::ofValue(Field::None, text, "is out of range");
  if (errno != 0 || end != text.c_str() + text.size()) return Refusal::ofValue(Field::None, text, "is not a whole number");
  return x;
}

std::optional<long long> readWholeNumberFrom(const std::string& text, long long least, long long most) {
  const Result<unsigned long long> n = readWholeNumber(text);
  if (!n.ok() || n.value() > static_cast<unsigned long long>(most)) return std::nullopt;
  const auto x = static_cast<long long>(n.value());
  if (x < least) return std::nullopt;
  return x;
}

Result<double> readPositiveQuantity(const std::string& text, QuantityUnit unit) {
  const QuantityValue q = readQuantity(text, unit);
  if (!q.value) return Refusal::ofValue(Field::None, text, quantityFaultText(q.fault));
  if (*q.value == 0) return Refusal::ofValue(Field::None, text, "is zero");
  if (*q.value < 0) return Refusal::ofValue(Field::None, text, "is negative");
  return *q.value;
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
