#pragma once
#include <stdexcept>
#include <string>

namespace vantrel {

// A failure a command does not handle itself; its text reaches the
// unexpected-error box.
class AppError : public std::runtime_error {
 public:
  explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vantrel
