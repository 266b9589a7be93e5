// The JSON writer: what it writes parses back to the same strings, numbers and structure,
// every control byte escaped, NaN and infinities as null.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "writers/json_writer.h"
#include "support/json_reader.h"

namespace quorvel {
namespace {

TEST(JsonWriter, RoundTripsThroughAParser) {
  std::ostringstream out;
  // The NUL is appended as a char because one inside the literal would end the conversion to
  // std::string there and drop the rest.
  const std::string awkward =
      std::string("quote \" slash \\ tab \t line \n bell \a del \x7f nul ") + '\0' + " end";
  {
    JsonWriter j(out);
    j.beginObject();
    j.string("text", awkward).number("pi", 3.14159265358979, 15).number("nan", NAN).number("inf", HUGE_VAL);
    j.optionalNumber("none", std::nullopt).integer("big", 1234567890123LL).boolean("yes", true);
    // The first endArray closes the nested empty array and the second closes "list", which leaves
    // three elements: 1, {} and [].
    j.beginArray("list").number("", 1).beginObject().endObject().beginArray().endArray().endArray();
    j.beginObject("empty").endObject();
    j.endObject();
  }
  // Without the cast, bytes from 0x80 up would be negative where char is signed and count as below
  // 0x20.
  for (const char c : out.str()) {
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << static_cast<int>(c);
  }
  const JsonValue v = JsonReader::parse(out.str());
  EXPECT_EQ(v["text"].text, awkward);
  EXPECT_DOUBLE_EQ(v["pi"].number, 3.14159265358979);
  EXPECT_EQ(v["nan"].type, JsonValue::Type::Null);
  EXPECT_EQ(v["inf"].type, JsonValue::Type::Null);
  EXPECT_EQ(v["none"].type, JsonValue::Type::Null);
  // Exact equality holds because 1234567890123 is below 2^53, so a double represents it without
  // rounding.
  EXPECT_EQ(v["big"].number, 1234567890123.0);
  EXPECT_TRUE(v["yes"].boolean);
  // ASSERT ends the test on a wrong size, before the elements are indexed.
  ASSERT_EQ(v["list"].items.size(), 3u);
  EXPECT_EQ(v["list"][1].type, JsonValue::Type::Object);
  EXPECT_EQ(v["list"][2].type, JsonValue::Type::Array);
  EXPECT_EQ(v["empty"].members.size(), 0u);
}

}  // namespace
}  // namespace quorvel
