#include "cli/reply_quantity.h"

#include <limits>

#include "console/reply_parser.h"

namespace quorvel {

// Nothing, a lone sign or a lone point is 0 to a reply, and so refused as zero; a number with
// a non-zero digit that still reads as 0 is below binary32 range.
std::optional<float> readPositiveReply(const std::string& text, QuantityUnit unit, std::string* why) {
  const QuantityNumber number = quantityNumber(text, unit);
  if (!number.number) {
    *why = quantityFaultText(number.fault);
    return std::nullopt;
  }
  const NumberReply reply = parseNumberReply(*number.number);
  bool nonZeroDigit = false;
  for (char ch : *number.number) {
    if (ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D') break;
    nonZeroDigit = nonZeroDigit || (ch >= '1' && ch <= '9');
  }
  if (reply.verdict == NumberReply::Verdict::Bad) {
    *why = "is not a number";
  } else if (reply.verdict == NumberReply::Verdict::Overflow) {
    *why = "is out of binary32 range (above 3.4E+38)";
  } else if (reply.value == 0 && nonZeroDigit) {
    *why = "is out of binary32 range (it reads as 0)";
  } else if (reply.value == 0) {
    *why = "is zero (the program would stop with \"Division by zero\")";
  } else if (reply.value < 0) {
    *why = "is negative";
  } else if (reply.value < std::numeric_limits<float>::min()) {
    *why = "is out of binary32 range (below 1.18E-38)";
  } else {
    return reply.value;
  }
  return std::nullopt;
}

}  // namespace quorvel
