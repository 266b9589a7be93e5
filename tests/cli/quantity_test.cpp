// Quantities as typed on a command line: SI prefixes and units against the values they give.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "cli/quantity.h"
#include "console/reply_parser.h"

namespace quorvel {
namespace {

struct QuantityCase {
  const char* text;
  QuantityUnit unit;
  std::optional<const char*> same;  // the bare number it stands for, or nothing if refused
  QuantityFault fault = QuantityFault::NotANumber;
};

// The cases read both ways: as a binary32 reply (C and F) and as a double (option values).
const QuantityCase kCases[] = {
    // Capacitance: a bare number is microfarads.
    {"10n", kMicrofarads, ".01"},
    {"4.7nF", kMicrofarads, ".0047"},
    {"4.7nf", kMicrofarads, ".0047"},
    {".01u", kMicrofarads, ".01"},
    {".01uF", kMicrofarads, ".01"},
    {"4.7\xC2\xB5" "F", kMicrofarads, "4.7"},
    {"4.7\xCE\xBC", kMicrofarads, "4.7"},
    {"100p", kMicrofarads, "1E-4"},
    {"1m", kMicrofarads, "1000"},
    {"1F", kMicrofarads, "1E6"},
    {"2.2E-3n", kMicrofarads, "2.2E-6"},
    {"-10n", kMicrofarads, "-.01"},
    {"1", kMicrofarads, "1"},
    {"nF", kMicrofarads, std::nullopt, QuantityFault::NoDigits},
    {"\xC2\xB5" "F", kMicrofarads, std::nullopt, QuantityFault::NoDigits},
    {"n", kMicrofarads, std::nullopt, QuantityFault::NoDigits},
    {"10Hz", kMicrofarads, std::nullopt},
    {"10x", kMicrofarads, std::nullopt},
    {"10nFF", kMicrofarads, std::nullopt},
    {"1e+-3n", kMicrofarads, std::nullopt},
    // Frequency: a bare number is hertz.
    {"1k", kHertz, "1000"},
    {"1K", kHertz, "1000"},
    {"12.5kHz", kHertz, "12500"},
    {"12.5khz", kHertz, "12500"},
    {"2.5M", kHertz, "2.5E6"},
    {"1G", kHertz, "1E9"},
    {"100Hz", kHertz, "100"},
    {"500m", kHertz, ".5"},
    {"1e3k", kHertz, "1E6"},
    {"1 kHz", kHertz, "1000"},
    {"M", kHertz, std::nullopt, QuantityFault::NoDigits},
    {"kHz", kHertz, std::nullopt, QuantityFault::NoDigits},
    {"Hz", kHertz, std::nullopt, QuantityFault::NoDigits},
    {"1kF", kHertz, std::nullopt},
    {"1kk", kHertz, std::nullopt},
    {"1.2.3k", kHertz, std::nullopt},
    {"nan", kHertz, std::nullopt},
    {"-k", kHertz, std::nullopt, QuantityFault::NoDigits},
};

TEST(Quantity, ReadsAsTheBareNumberItStandsFor) {
  for (const QuantityCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // As C and F are read: the number moved by the prefix, then read as a reply.
    const QuantityNumber number = quantityNumber(c.text, c.unit);
    const QuantityValue value = readQuantity(c.text, c.unit);
    if (c.same) {
      ASSERT_TRUE(number.number.has_value());
      const NumberReply got = parseNumberReply(*number.number);
      const NumberReply want = parseNumberReply(*c.same);
      ASSERT_EQ(got.verdict, NumberReply::Verdict::Number);
      EXPECT_EQ(got.value, want.value);  // the same binary32, not merely close
      ASSERT_TRUE(value.value.has_value());
      EXPECT_EQ(*value.value, std::strtod(*c.same, nullptr));
    } else {
      if (number.number) {
        EXPECT_EQ(parseNumberReply(*number.number).verdict, NumberReply::Verdict::Bad) << *number.number;
      } else {
        EXPECT_EQ(number.fault, c.fault);
      }
      EXPECT_FALSE(value.value.has_value());
      EXPECT_EQ(value.fault, c.fault);
    }
  }
}

// A bare number is left to the caller's rule as it stands: the reply's rules for C and F
// (D exponents, blanks inside, nothing at all as zero), plain decimals for option values.
TEST(Quantity, LeavesABareNumberToItsReader) {
  for (const char* text : {"4.7D-3", "1 0", "", "-", ".", "1E39", "abc"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(quantityNumber(text, kMicrofarads).number, std::optional<std::string>(text));
  }
  struct ValueCase {
    const char* text;
    std::optional<double> value;
    QuantityFault fault;
  };
  const ValueCase values[] = {
      {"4.7D-3", std::nullopt, QuantityFault::NotANumber},
      {"", std::nullopt, QuantityFault::NotANumber},
      {".", std::nullopt, QuantityFault::NotANumber},
      {"nan", std::nullopt, QuantityFault::NotANumber},
      {"inf", std::nullopt, QuantityFault::NotANumber},
      {"0x10", std::nullopt, QuantityFault::NotANumber},
      {"1e", std::nullopt, QuantityFault::NotANumber},
      {"1e999", std::nullopt, QuantityFault::OutOfRange},
      {"1e999k", std::nullopt, QuantityFault::OutOfRange},
      {"1e-400", std::nullopt, QuantityFault::OutOfRange},
      {"1e308k", std::nullopt, QuantityFault::OutOfRange},
      {"+2.5e5", 2.5e5, QuantityFault::NotANumber},
      {"1.", 1.0, QuantityFault::NotANumber},
      {"0", 0.0, QuantityFault::NotANumber},
      {"-1e6", -1e6, QuantityFault::NotANumber},
  };
  for (const ValueCase& c : values) {
    SCOPED_TRACE(c.text);
    const QuantityValue got = readQuantity(c.text, kHertz);
    EXPECT_EQ(got.value, c.value);
    if (!c.value) {
      EXPECT_EQ(got.fault, c.fault);
    }
  }
}

}  // namespace
}  // namespace quorvel
