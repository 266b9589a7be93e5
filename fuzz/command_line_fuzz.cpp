// Fuzzes quorvel-check's command line: the input is the arguments, split at NUL bytes. Reading
// them never throws and gives options or a message; a quantity read from any argument is
// finite, and a prefix moves it by its power of ten: "k" after a plain number is a thousand
// times that number.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "check/check_options.h"
#include "cli/quantity.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::size_t from = 0;
  for (std::size_t nul; (nul = input.find('\0', from)) != std::string::npos; from = nul + 1) {
    args.push_back(input.substr(from, nul - from));
  }
  args.push_back(input.substr(from));

  const quorvel::Result<quorvel::CheckOptions> options = quorvel::parseCheckOptions(args);
  check(options.ok() || !quorvel::refusalText(options.refusal(), quorvel::checkFieldName).empty());

  for (const std::string& a : args) {
    const quorvel::QuantityValue q = quorvel::readQuantity(a, quorvel::kHertz);
    if (q.value) check(std::isfinite(*q.value));
    const std::string last = a.empty() ? "" : a.substr(a.size() - 1);
    const bool ordinary = q.value && (*q.value == 0 || (std::fabs(*q.value) > 1e-300 && std::fabs(*q.value) < 1e300));
    if (ordinary && a.find_first_of("eE") == std::string::npos && last.find_first_of("0123456789.") == 0) {
      const quorvel::QuantityValue kilo = quorvel::readQuantity(a + "k", quorvel::kHertz);
      check(kilo.value.has_value());
      check(std::fabs(*kilo.value - 1000 * *q.value) <= 1e-12 * std::fabs(*kilo.value));
    }
  }
  return 0;
}
