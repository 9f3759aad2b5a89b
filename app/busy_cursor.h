#pragma once
#include "platform/user_interface.h"

namespace vantrel {

// Shows the hourglass for its lifetime; Restore() brings the default cursor
// back early, before a message box.
class BusyCursor {
 public:
  explicit BusyCursor(UserInterface& ui) : ui_(ui) { ui_.SetBusyCursor(true); }
  ~BusyCursor() { Restore(); }
  void Restore() {
    if (busy_) ui_.SetBusyCursor(false);
    busy_ = false;
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  UserInterface& ui_;
  bool busy_ = true;
};

}  // namespace vantrel
