#include "cli/reply_quantity.h"

#include <limits>

#include "console/reply_parser.h"

namespace quorvel {

// Nothing, a lone sign or a lone point is 0 to a reply, and so refused as zero; a number with
// a non-zero digit that still reads as 0 is below binary32 range.
Result<float> readPositiveReply(const std::string& text, QuantityUnit unit) {
  const auto refused = [&](std::string why) { return Refusal::ofValue(Field::None, text, std::move(why)); };
  const QuantityNumber number = quantityNumber(text, unit);
  if (!number.number) return refused(quantityFaultText(number.fault));
  const NumberReply reply = parseNumberReply(*number.number);
  bool nonZeroDigit = false;
  for (char ch : *number.number) {
    if (ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D') break;
    nonZeroDigit = nonZeroDigit || (ch >= '1' && ch <= '9');
  }
  if (reply.verdict == NumberReply::Verdict::Bad) return refused("is not a number");
  if (reply.verdict == NumberReply::Verdict::Overflow) return refused("is out of binary32 range (above 3.4E+38)");
  if (reply.value == 0 && nonZeroDigit) return refused("is out of binary32 range (it reads as 0)");
  if (reply.value == 0) return refused("is zero (the program would stop with \"Division by zero\")");
  if (reply.value < 0) return refused("is negative");
  if (reply.value < std::numeric_limits<float>::min()) return refused("is out of binary32 range (below 1.18E-38)");
  return reply.value;
}

}  // namespace quorvel
