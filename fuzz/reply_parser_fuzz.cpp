// Fuzzes the reply parser. A number is finite and a single item; blanks and tabs inside a reply
// change nothing; a plain decimal number reads as the nearest binary32 value (as strtof gives
// it), or as an overflow exactly when that value would be infinite.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "console/reply_parser.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

using quorvel::NumberReply;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const NumberReply parsed = quorvel::parseNumberReply(reply);
  const bool single = quorvel::isSingleItemReply(reply);
  check(parsed.verdict == NumberReply::Verdict::Number ||
        parsed.verdict == NumberReply::Verdict::Bad ||
        parsed.verdict == NumberReply::Verdict::Overflow);
  if (parsed.verdict == NumberReply::Verdict::Number) {
    check(std::isfinite(parsed.value));
    check(single);
  }

  std::string squeezed;
  for (char c : reply) {
    if (c != ' ' && c != '\t') squeezed += c;
  }
  const NumberReply again = quorvel::parseNumberReply(squeezed);
  check(again.verdict == parsed.verdict);
  if (parsed.verdict == NumberReply::Verdict::Number) check(again.value == parsed.value);

  static const std::regex plainNumber(R"([+-]?[0-9]+(\.[0-9]*)?([eE][+-]?[0-9]{1,4})?)");
  if (size <= 64 && std::regex_match(squeezed, plainNumber)) {
    errno = 0;
    const float expected = std::strtof(squeezed.c_str(), nullptr);
    if (std::isinf(expected)) {
      check(parsed.verdict == NumberReply::Verdict::Overflow);
    } else {
      check(parsed.verdict == NumberReply::Verdict::Number && parsed.value == expected);
    }
  }
  return 0;
}
