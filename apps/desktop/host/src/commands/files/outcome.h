// The result of a command body: a value, or the complete Chinese sentence the UI shows unchanged.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tarnvale {

template <class T>
class Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose, like a return value
  static Outcome failure(std::string sentence) {
    Outcome o;
    o.error_ = std::move(sentence);
    return o;
  }
  bool ok() const { return value_.has_value(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  const std::string& error() const { return error_; }

 private:
  Outcome() = default;
  std::optional<T> value_;
  std::string error_;
};

// A body that answers nothing on success.
class Status {
 public:
  Status() = default;
  static Status failure(std::string sentence) {
    Status s;
    s.failed_ = true;
    s.error_ = std::move(sentence);
    return s;
  }
  bool ok() const { return !failed_; }
  const std::string& error() const { return error_; }

 private:
  bool failed_ = false;
  std::string error_;
};

}  // namespace tarnvale
