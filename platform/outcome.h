#pragma once
// What an operation on the outside world came to: success, or the failure's
// text as the system worded it. Commands decide how a failure is shown.
#include <string>
#include <utility>

namespace vantrel {

struct [[nodiscard]] Outcome {
  bool succeeded = true;
  std::string error;  // empty on success

  static Outcome Success() { return {}; }
  static Outcome Failure(std::string text) { return {false, std::move(text)}; }
  explicit operator bool() const { return succeeded; }
};

}  // namespace vantrel
