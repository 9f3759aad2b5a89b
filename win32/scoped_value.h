#pragma once
// The one scope guard of the windows: a variable holds a value for as long
// as the guard lives and gets back the one it had however the scope ends,
// by a return or by an exception (a flag left raised would silence every
// later notification, a measuring DC left behind would dangle).
#include <utility>

namespace vantrel::win32 {

template <class T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable_(variable), previous_(std::exchange(variable, std::move(value))) {}
  ~ScopedValue() { variable_ = std::move(previous_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& variable_;
  T previous_;
};

}  // namespace vantrel::win32
