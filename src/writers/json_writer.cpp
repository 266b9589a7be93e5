#include "writers/json_writer.h"

#include <cmath>
#include <cstdio>

namespace quorvel {

JsonWriter::~JsonWriter() {
  if (first_.empty()) out_ << "\n";
}

void JsonWriter::beginValue(std::string_view key) {
  if (!first_.empty()) {
    out_ << (first_.back() ? "\n" : ",\n") << std::string(2 * first_.size(), ' ');
    first_.back() = false;
  }
  if (!key.empty()) {
    writeString(key);
    out_ << ": ";
  }
}

void JsonWriter::writeString(std::string_view s) {
  out_ << '"';
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out_ << "\\\""; break;
      case '\\': out_ << "\\\\"; break;
      case '\n': out_ << "\\n"; break;
      case '\t': out_ << "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", c);
          out_ << code;
        } else {
          out_ << ch;
        }
    }
  }
  out_ << '"';
}

JsonWriter& JsonWriter::beginObject(std::string_view key) {
  beginValue(key);
  out_ << "{";
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  const bool empty = first_.back();
  first_.pop_back();
  if (!empty) out_ << "\n" << std::string(2 * first_.size(), ' ');
  out_ << "}";
  return *this;
}

JsonWriter& JsonWriter::beginArray(std::string_view key) {
  beginValue(key);
  out_ << "[";
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  const bool empty = first_.back();
  first_.pop_back();
  if (!empty) out_ << "\n" << std::string(2 * first_.size(), ' ');
  out_ << "]";
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view key, std::string_view value) {
  beginValue(key);
  writeString(value);
  return *this;
}

JsonWriter& JsonWriter::number(std::string_view key, double value, int digits) {
  beginValue(key);
  if (!std::isfinite(value)) {
    out_ << "null";
  } else {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    out_ << text;
  }
  return *this;
}

JsonWriter& JsonWriter::optionalNumber(std::string_view key, std::optional<double> value, int digits) {
  if (!value) {
    beginValue(key);
    out_ << "null";
    return *this;
  }
  return number(key, *value, digits);
}

JsonWriter& JsonWriter::integer(std::string_view key, long long value) {
  beginValue(key);
  out_ << value;
  return *this;
}

JsonWriter& JsonWriter::boolean(std::string_view key, bool value) {
  beginValue(key);
  out_ << (value ? "true" : "false");
  return *this;
}

}  // namespace quorvel
