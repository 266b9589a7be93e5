#include <gtest/gtest.h>

#include "text/number_format.h"

namespace quorvel {
namespace {

struct FormatCase {
  float value;
  const char* text;
};

TEST(NumberFormat, PrintsTheProgramsNumberFormat) {
  const FormatCase cases[] = {
      {0.0f, " 0 "},           {-0.0f, " 0 "},
      {7.0f, " 7 "},           {-7.0f, "-7 "},
      {0.53f, " .53 "},        {-0.001f, "-.001 "},
      {57.4f, " 57.4 "},       {1234.567f, " 1234.567 "},
      {0.0123456f, " .0123456 "}, {0.0001234f, " .0001234 "},
      {9999999.0f, " 9999999 "}, {10000000.0f, " 1E+07 "},
      {12345678.0f, " 1.234568E+07 "}, {12345685.0f, " 1.234569E+07 "},
      {2249999872.0f, " 2.25E+09 "}, {0.0000001f, " .0000001 "},
      {0.00000015f, " 1.5E-07 "}, {0.00012345f, " 1.2345E-04 "},
      {0.00123456f, " 1.23456E-03 "}, {0.00000001f, " 1E-08 "},
      {810000100.0f, " 8.100001E+08 "}, {1.133333e10f, " 1.133333E+10 "},
      // A carry through every digit, and the extremes of binary32.
      {9999999.5f, " 1E+07 "},    {3.4028235e38f, " 3.402823E+38 "},
      {1.0e-45f, " 1.401298E-45 "}, {-1.5e-39f, "-1.5E-39 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(c.value), c.text) << "value " << c.value;
  }
}

}  // namespace
}  // namespace quorvel
