#pragma once
// A small JSON writer: objects, arrays, strings (every control byte escaped), numbers (NaN and
// infinities as null) and booleans, written in order with commas and indentation.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  ~JsonWriter();

  JsonWriter& beginObject(std::string_view key = {});
  JsonWriter& endObject();
  JsonWriter& beginArray(std::string_view key = {});
  JsonWriter& endArray();

  // Inside an object `key` names the value; inside an array it is ignored.
  JsonWriter& string(std::string_view key, std::string_view value);
  JsonWriter& number(std::string_view key, double value, int digits = 10);
  JsonWriter& optionalNumber(std::string_view key, std::optional<double> value, int digits = 10);
  JsonWriter& integer(std::string_view key, long long value);
  JsonWriter& boolean(std::string_view key, bool value);

 private:
  void beginValue(std::string_view key);
  void writeString(std::string_view s);

  std::ostream& out_;
  std::vector<bool> first_;  // per open container: nothing written in it yet
};

}  // namespace quorvel
