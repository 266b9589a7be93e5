#pragma once
// Why a filter cannot be designed as asked: the argument at fault ("--order") and a sentence
// that says why, naming it.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quorvel {

struct DesignRefusal {
  std::string argument;
  std::string message;
};

// A value or the refusal that stands instead of it.
template <class T>
class Designed {
 public:
  Designed(T value) : v_(std::move(value)) {}  // NOLINT: implicit on purpose
  Designed(DesignRefusal refusal) : v_(std::move(refusal)) {}  // NOLINT
  bool ok() const { return v_.index() == 0; }
  const T& value() const { return std::get<0>(v_); }
  T& value() { return std::get<0>(v_); }
  const DesignRefusal& refusal() const { return std::get<1>(v_); }

 private:
  std::variant<T, DesignRefusal> v_;
};

}  // namespace quorvel
