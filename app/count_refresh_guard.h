#pragma once
// The end of a command that changes rows: however it ends, the count label
// follows the rows and the default cursor is back. Commands differ in which
// of the two comes first.
#include <exception>

#include "app/busy_cursor.h"
#include "app/tform1.h"

namespace vantrel {

class CountRefreshGuard {
 public:
  enum class Order { CursorFirst, CountFirst };

  // `cursor` is null for a command that shows no busy cursor.
  CountRefreshGuard(TForm1& form, BusyCursor* cursor, Order order)
      : form_(form), cursor_(cursor), order_(order) {}
  CountRefreshGuard(const CountRefreshGuard&) = delete;
  CountRefreshGuard& operator=(const CountRefreshGuard&) = delete;

  // A refresh that fails on the way out of a failed command is dropped: the
  // first failure is the one the user is told of, and the dispatch brings the
  // cursor back. Otherwise its failure goes on to the dispatch like any other.
  ~CountRefreshGuard() noexcept(false) {
    const bool failing = std::uncaught_exceptions() > exceptionsAtStart_;
    try {
      if (order_ == Order::CursorFirst) RestoreCursor();
      form_.UpdateEntryCount();
      RestoreCursor();
    } catch (...) {
      if (!failing) throw;
    }
  }

 private:
  void RestoreCursor() {
    if (cursor_ != nullptr) cursor_->Restore();
  }

  TForm1& form_;
  BusyCursor* cursor_;
  Order order_;
  int exceptionsAtStart_ = std::uncaught_exceptions();
};

}  // namespace vantrel
