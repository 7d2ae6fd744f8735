#pragma once
// What a reader of the game's files returns: a value, or the one-line reason it has none.

#include <optional>
#include <string>
#include <utility>

namespace brindle::gamedata {

template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts implicitly
  static Result Fail(std::string reason) {
    Result result;
    result.error_ = std::move(reason);
    return result;
  }
  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  const std::string& Error() const { return error_; }

 private:
  Result() = default;
  std::optional<T> value_;
  std::string error_;
};

// A result with nothing to return but success.
struct Done {};

}  // namespace brindle::gamedata
