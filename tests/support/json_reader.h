/*
 * Parses by recursive descent over one string with a single shared cursor, at_. The parse function
 * is the way in; value() picks a branch from the first character that is not white space and calls
 * itself for array items and object members. Each helper leaves the cursor just after what it
 * read, and a syntax error goes through fail(), which throws and so abandons the whole tree.
 */
#pragma once
// A small JSON reader for tests: parses a whole document into a tree, or fails with the place.

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {

// Only the field that belongs to type is filled; the others keep their defaults, and a null fills
// none.
struct JsonValue {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // Throws std::out_of_range for a missing key and for a value that is not an object, so a test
  // cannot read a default by mistake.
  const JsonValue& operator[](const std::string& key) const {
    const auto it = members.find(key);
    if (type != Type::Object || it == members.end()) throw std::out_of_range("no key " + key);
    return it->second;
  }
  // A value that is not an array has no items, so at() throws for it just as for an index past the
  // end.
  const JsonValue& operator[](std::size_t i) const { return items.at(i); }
  bool has(const std::string& key) const { return members.count(key) > 0; }
};

class JsonReader {
 public:
  static JsonValue parse(const std::string& text) {
    JsonReader r(text);
    JsonValue v = r.value();
    r.space();
    // Without this check "1 2" would parse as 1; instead it fails at offset 2.
    if (r.at_ != text.size()) r.fail("text after the document");
    return v;
  }

 private:
  explicit JsonReader(const std::string& text) : s_(text) {}

  // The place is a byte offset from 0, and may lie just past the offending character where that
  // was already consumed.
  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error("JSON: " + why + " at " + std::to_string(at_));
  }
  void space() {
    while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
  }
  void expect(char c) {
    space();
    if (at_ >= s_.size() || s_[at_] != c) fail(std::string("expected ") + c);
    ++at_;
  }
  // Moves the cursor only on a match, so the caller can try one word after another.
  bool literal(const char* word) {
    const std::string w(word);
    if (s_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }
  // White space is skipped before the opening quote only; from there on blanks belong to the text.
  std::string string() {
    expect('"');
    std::string out;
    while (true) {
      if (at_ >= s_.size()) fail("unterminated string");
      const char c = s_[at_++];
      if (c == '"') return out;
      // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
      // would be refused here.
      if (static_cast<unsigned char>(c) < 0x20) fail("control byte in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      const char e = s_.at(at_++);
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          const long code = std::strtol(s_.substr(at_, 4).c_str(), nullptr, 16);
          at_ += 4;
          if (code >= 0x80) fail("non-ASCII escape");
          out += static_cast<char>(code);
          break;
        }
        default: fail("bad escape");
      }
    }
  }
  JsonValue value() {
    space();
    if (at_ >= s_.size()) fail("end of text");
    JsonValue v;
    const char c = s_[at_];
    if (c == '{') {
      v.type = JsonValue::Type::Object;
      ++at_;
      space();
      // At the end of the text s_[at_] reads the terminating null character, so this is false and
      // string() reports the error.
      if (s_[at_] == '}') {
        ++at_;
        return v;
      }
      while (true) {
        const std::string key = string();
        expect(':');
        // Checked here because the assignment below would silently replace the first value.
        if (v.members.count(key)) fail("key twice: " + key);
        v.members[key] = value();
        space();
        if (s_[at_] == ',') {
          ++at_;
          continue;
        }
        expect('}');
        return v;
      }
    }
    if (c == '[') {
      v.type = JsonValue::Type::Array;
      ++at_;
      space();
      if (s_[at_] == ']') {
        ++at_;
        return v;
      }
      while (true) {
        // After a comma another value is required, so "[1,]" fails on the bracket.
        v.items.push_back(value());
        space();
        if (s_[at_] == ',') {
          ++at_;
          continue;
        }
        expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.type = JsonValue::Type::String;
      v.text = string();
      return v;
    }
    if (literal("true") || literal("false")) {
      v.type = JsonValue::Type::Bool;
      // The cursor is past the word by now: "true" ends in "ue" and "false" in "se".
      v.boolean = s_[at_ - 1] == 'e' && s_[at_ - 2] == 'u';
      return v;
    }
    if (literal("null")) return v;
    const char* begin = s_.c_str() + at_;
    char* end = nullptr;
    v.number = std::strtod(begin, &end);
    // The test on c refuses forms that strtod itself accepts, such as "+1", ".5" and "nan".
    if (end == begin || !(c == '-' || std::isdigit(static_cast<unsigned char>(c)))) fail("not a value");
    v.type = JsonValue::Type::Number;
    at_ += static_cast<std::size_t>(end - begin);
    return v;
  }

  // A reference is enough: the reader lives only inside parse(), and the tree it returns holds its
  // own copies.
  const std::string& s_;
  std::size_t at_ = 0;
};

}  // namespace quorvel
