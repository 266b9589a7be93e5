#include "console/reply_parser.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quorvel {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decides, for a number that binary32 cannot hold, whether it is too large (overflow) or too
// small (it then reads as zero): the decimal exponent of its leading digit settles it.
bool tooLarge(const std::string& mantissa, long long exponent) {
  const auto point = mantissa.find('.');
  const std::string whole = point == std::string::npos ? mantissa : mantissa.substr(0, point);
  const auto firstNonZero = mantissa.find_first_not_of("0.");
  if (firstNonZero == std::string::npos) return false;
  long long lead;  // position of the leading digit: 0 for units, -1 for tenths, ...
  if (point == std::string::npos || firstNonZero < point) {
    lead = static_cast<long long>(whole.size() - firstNonZero) - 1;
  } else {
    lead = -static_cast<long long>(firstNonZero - point);
  }
  return lead + exponent > 0;
}

}  // namespace

NumberReply parseNumberReply(std::string_view reply) {
  const NumberReply bad{NumberReply::Verdict::Bad, 0.0f};
  std::size_t i = 0;
  while (i < reply.size() && isBlank(reply[i])) ++i;
  if (i < reply.size() && reply[i] == '"') return bad;  // a text item, not a number

  bool negative = false;
  bool signSeen = false, pointSeen = false, exponentSeen = false, exponentSignSeen = false;
  bool mantissaDigits = false;
  std::string mantissa;
  std::string exponentDigits;
  bool exponentNegative = false;
  for (; i < reply.size(); ++i) {
    const char c = reply[i];
    if (isBlank(c)) continue;  // blanks and tabs inside a number are skipped
    if (c == ',') return bad;  // more than one item
    if (!exponentSeen) {
      if ((c == '+' || c == '-') && !signSeen && !pointSeen && !mantissaDigits) {
        signSeen = true;
        negative = c == '-';
      } else if (isDigit(c)) {
        mantissaDigits = true;
        mantissa.push_back(c);
      } else if (c == '.' && !pointSeen) {
        pointSeen = true;
        mantissa.push_back(c);
      } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && mantissaDigits) {
        exponentSeen = true;
      } else {
        return bad;
      }
    } else {
      if ((c == '+' || c == '-') && !exponentSignSeen && exponentDigits.empty()) {
        exponentSignSeen = true;
        exponentNegative = c == '-';
      } else if (isDigit(c)) {
        exponentDigits.push_back(c);
      } else {
        return bad;
      }
    }
  }
  // An empty reply, blanks only, a lone sign or a lone point: zero.
  if (!mantissaDigits) return {NumberReply::Verdict::Number, negative ? -0.0f : 0.0f};

  // The exponent, saturated far beyond any binary32 range.
  long long exponent = 0;
  for (char d : exponentDigits) {
    exponent = exponent * 10 + (d - '0');
    if (exponent > 100000) exponent = 100000;
  }
  if (exponentNegative) exponent = -exponent;

  std::string text = mantissa;
  if (text.front() == '.') text.insert(text.begin(), '0');
  text += 'e';
  text += std::to_string(exponent);
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (tooLarge(mantissa, exponent)) return {NumberReply::Verdict::Overflow, 0.0f};
    value = 0.0f;
  } else if (result.ec != std::errc()) {
    return bad;
  }
  return {NumberReply::Verdict::Number, negative ? -value : value};
}

bool isSingleItemReply(std::string_view reply) {
  std::size_t i = 0;
  while (i < reply.size() && isBlank(reply[i])) ++i;
  if (i < reply.size() && reply[i] == '"') {
    const auto close = reply.find('"', i + 1);
    if (close == std::string_view::npos) return true;  // the item runs to the end
    for (std::size_t k = close + 1; k < reply.size(); ++k) {
      if (!isBlank(reply[k])) return false;
    }
    return true;
  }
  return reply.find(',', i) == std::string_view::npos;
}

}  // namespace quorvel
