#include "check/check_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace quorvel {

namespace {

// An argument that is an option rather than an operand: "-" and a letter, or "--" and more;
// "-5" and "-.5" are (negative) numbers.
bool looksLikeOption(const std::string& a) {
  if (a.size() < 2 || a[0] != '-') return false;
  return a[1] == '-' || !((a[1] >= '0' && a[1] <= '9') || a[1] == '.');
}

// A positive finite number (1E6, 2.5e5, 100000), perhaps with k, M or G for thousands,
// millions or billions (100k, 2.5M); otherwise why not.
std::optional<double> positiveValue(const std::string& text, std::string* why) {
  errno = 0;
  char* end = nullptr;
  double x = text.empty() ? NAN : std::strtod(text.c_str(), &end);
  const char* last = text.c_str() + text.size();
  if (!text.empty() && end + 1 == last && std::isfinite(x)) {
    switch (*end) {
      case 'k': x *= 1e3; ++end; break;
      case 'M': x *= 1e6; ++end; break;
      case 'G': x *= 1e9; ++end; break;
      default: break;
    }
  }
  const bool whole = !text.empty() && end == last;
  if (!whole || std::isnan(x) || text.find_first_of("xXpP") != std::string::npos) {
    *why = "is not a number";
  } else if (std::isinf(x) || errno == ERANGE) {
    *why = "is out of range";
  } else if (x == 0) {
    *why = "is zero";
  } else if (x < 0) {
    *why = "is negative";
  } else {
    return x;
  }
  return std::nullopt;
}

}  // namespace

ParsedOptions parseCheckOptions(const std::vector<std::string>& args) {
  CheckOptions o;
  std::size_t i = 0;
  auto fail = [](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };
  for (; i < args.size() && looksLikeOption(args[i]); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;  // wins whatever follows it
      return {o, ""};
    }
    if (a == "--spice") {
      o.spice = true;
    } else if (a == "--svg") {
      o.svg = true;
    } else if (a == "--csv") {
      o.csv = true;
    } else if (a == "--gbw" || a == "--swing") {
      const char* unit = a == "--gbw" ? "hertz" : "volts peak to peak";
      if (i + 1 >= args.size()) return fail(a + " needs a value in " + unit);
      std::string why;
      const std::optional<double> v = positiveValue(args[++i], &why);
      if (!v) return fail(a + " \"" + args[i] + "\" " + why + " (a value in " + unit + " above 0)");
      if (a == "--gbw") {
        o.gbwHz = *v;
      } else {
        o.swingVpp = *v;
      }
    } else {
      return fail("unknown option \"" + a + "\"");
    }
  }
  const int outputs = (o.spice ? 1 : 0) + (o.svg ? 1 : 0) + (o.csv ? 1 : 0);
  if (outputs > 1) {
    std::string names;
    for (const auto& [on, name] : {std::pair{o.spice, "--spice"}, std::pair{o.svg, "--svg"}, std::pair{o.csv, "--csv"}}) {
      if (on) names += std::string(names.empty() ? "" : " and ") + name;
    }
    return fail(names + " cannot go together: each writes the whole output");
  }
  o.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return {o, ""};
}

}  // namespace quorvel
