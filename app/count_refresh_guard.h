#pragma once
// The end of a command that changes rows: however it ends, the count label
// follows the rows and the default cursor is back. Commands differ in which
// of the two comes first.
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

  // Neither step can fail: a command that succeeded goes on to tell its
  // outcome, a failed one to tell its failure.
  ~CountRefreshGuard() {
    if (order_ == Order::CursorFirst) RestoreCursor();
    form_.UpdateEntryCount();
    RestoreCursor();
  }

 private:
  void RestoreCursor() {
    if (cursor_ != nullptr) cursor_->Restore();
  }

  TForm1& form_;
  BusyCursor* cursor_;
  Order order_;
};

}  // namespace vantrel
