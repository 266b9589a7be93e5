#include "check/check_command.h"

#include <cmath>
#include <limits>
#include <optional>

#include "analysis/design_circuit.h"
#include "check/design_report.h"
#include "check/spice_netlist.h"
#include "console/reply_parser.h"
#include "design/design_catalogue.h"

namespace quorvel {

std::string checkHelpText() {
  return R"(Usage: quorvel-check
       quorvel-check LABEL C F
       quorvel-check --spice LABEL C F
       quorvel-check --help

Checks the designs of quorvel against the circuits they realise, by nodal analysis of each
circuit exactly as its schematic wires it, with ideal op-amps.

With no arguments: one line per design, grouped by family, at C = 1 uF and f = 100 Hz
(K = 1): the label, what the design claims (gain, ripple or Q, cutoff or centre), what
its circuit realises, the relative errors, and UNSTABLE (a pole pair in the right
half-plane) or OFF > 5 % (an error beyond 5 %) where that holds.

LABEL C F: the design LABEL (as lpf2bw2, hpf4chb36, bpfmfb10q4, bandreject6q5) at C in
microfarads and F, the cutoff or centre frequency, in hertz: the component values exactly
as the result screen shows them, the realised figures at that C and f, and the magnitude
response from F/10 to 10 F as a table and a text plot.

--spice LABEL C F: the same circuit as a netlist that ngspice runs as it is
(ngspice -b FILE): each op-amp a voltage-controlled source of gain 1E9, an .ac sweep, and a
.control block that prints the -3 dB frequency (low-pass, high-pass), the centre
(band-pass) or the notch (band-reject).

C and F are numbers as the program reads them (.01, 1E3, 4.7D-3). Each must be positive
and within binary32 range (1.18E-38 to 3.4E+38).

Exit status: 0 done; 1 the program itself would stop at this C and F ("Overflow"), or
the component values underflow; 2 an unknown option or label, a wrong number of
arguments, or a C or F that is zero, negative, not a number or out of binary32 range;
3 standard output could not be written (a full disk, a closed descriptor), said on
standard error.
)";
}

namespace {

// An argument as a message quotes it: control bytes (C0, DEL and C1, the latter raw or in
// UTF-8) and bytes that are not UTF-8 are written as \xHH, and a backslash as \\, so that
// nothing typed on the command line acts on the terminal that shows the message.
std::string shown(const std::string& argument) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  auto escape = [&](unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
  };
  for (std::size_t i = 0; i < argument.size();) {
    const auto b = static_cast<unsigned char>(argument[i]);
    if (b < 0x20 || b == 0x7F) {
      escape(b);
      ++i;
      continue;
    }
    if (b == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // A UTF-8 character is kept whole, unless it is a C1 control (U+0080 to U+009F).
    const std::size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                               : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    bool whole = length > 0 && i + length <= argument.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      whole = (static_cast<unsigned char>(argument[i + k]) & 0xC0) == 0x80;
    }
    const bool c1 = b == 0xC2 && whole && static_cast<unsigned char>(argument[i + 1]) < 0xA0;
    if (!whole || c1) {
      for (std::size_t k = 0; k < (c1 ? 2 : 1); ++k) escape(static_cast<unsigned char>(argument[i + k]));
      i += c1 ? 2 : 1;
      continue;
    }
    out.append(argument, i, length);
    i += length;
  }
  return out;
}

// Reads C or F as the program reads a reply; on a value it cannot use, says why in *why.
std::optional<float> readPositive(const std::string& text, std::string* why) {
  const NumberReply reply = parseNumberReply(text);
  bool digits = false, nonZeroDigit = false;
  for (char ch : text) {
    if (ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D') break;
    digits = digits || (ch >= '0' && ch <= '9');
    nonZeroDigit = nonZeroDigit || (ch >= '1' && ch <= '9');
  }
  if (reply.verdict == NumberReply::Verdict::Bad || !digits) {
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

int badArguments(std::ostream& err, const std::string& message) {
  err << "quorvel-check: " << message << "\n";
  err << "Try 'quorvel-check --help'.\n";
  return static_cast<int>(CheckStatus::BadArguments);
}

}  // namespace

int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    writeSummary(out);
    return static_cast<int>(CheckStatus::Done);
  }
  if (args[0] == "--help" || args[0] == "-h") {
    out << checkHelpText();
    return static_cast<int>(CheckStatus::Done);
  }
  const bool spice = args[0] == "--spice";
  const std::size_t first = spice ? 1 : 0;
  if (!spice && !args[0].empty() && args[0][0] == '-' && args[0].size() > 1 &&
      !(args[0][1] >= '0' && args[0][1] <= '9') && args[0][1] != '.') {
    return badArguments(err, "unknown option \"" + shown(args[0]) + "\"");
  }
  if (args.size() - first != 3) {
    return badArguments(err, "expected LABEL C F" + std::string(spice ? " after --spice" : "") +
                                 ", got " + std::to_string(args.size() - first) + " argument" +
                                 (args.size() - first == 1 ? "" : "s"));
  }
  const DesignEntry* entry = designWithLabel(args[first]);
  if (!entry) {
    return badArguments(err, "unknown design label \"" + shown(args[first]) +
                                 "\" (quorvel-check with no arguments lists them all)");
  }
  std::string why;
  const std::optional<float> c = readPositive(args[first + 1], &why);
  if (!c) return badArguments(err, "C \"" + shown(args[first + 1]) + "\" " + why);
  const std::optional<float> f = readPositive(args[first + 2], &why);
  if (!f) return badArguments(err, "f \"" + shown(args[first + 2]) + "\" " + why);

  const std::optional<DesignValues> values = designValuesAt(*entry, *c, *f, &why);
  if (!values) {
    err << "quorvel-check: " << entry->label << ": " << why << "\n";
    return static_cast<int>(CheckStatus::NotAnalysable);
  }
  if (spice) {
    out << spiceNetlist(*entry, *c, *f, *values);
  } else {
    writeDesignReport(out, *entry, *c, *f, *values);
  }
  return static_cast<int>(CheckStatus::Done);
}

}  // namespace quorvel
