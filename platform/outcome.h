#pragma once
// What an operation on the outside world came to: success, or the failure's
// text as the system worded it. Commands decide how a failure is shown.
#include <string>
#include <utility>

namespace vantrel {

struct [[nodiscard]] Outcome {
  bool succeeded = true;
  std::string error;  // empty on success
  // What a failed write (WriteFileSafely) left, where its target's name
  // does not hold the old file: another program's file that took the free
  // name meanwhile, left as it is; and the old bytes, when they stayed
  // parked beside it, in `oldFileParkedAs` (the name is empty otherwise).
  bool targetTaken = false;
  std::string oldFileParkedAs;

  static Outcome Success() { return {}; }
  static Outcome Failure(std::string text) {
    Outcome failed;
    failed.succeeded = false;
    failed.error = std::move(text);
    return failed;
  }
  explicit operator bool() const { return succeeded; }
};

}  // namespace vantrel
