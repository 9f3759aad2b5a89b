#pragma once
// The main window as the program's logic sees it.
#include <string>

namespace vantrel {

struct WindowSize {
  int width = 0;
  int height = 0;
};

class MainView {
 public:
  virtual ~MainView() = default;
  virtual WindowSize OuterSize() = 0;
  virtual void SetPosition(int left, int top) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // The entry count's label; cannot fail, so the label always follows the rows.
  virtual void SetCountText(const char* text) noexcept = 0;
  // The entry list changed (rows or selection): redraw it once.
  virtual void EntriesChanged() = 0;
  // A group or item of the command panel changed: show it and tell screen
  // readers. Runs when a panel update ends, on the way out of a failed
  // command too, so it cannot fail.
  virtual void PanelChanged() noexcept = 0;
  virtual void Close() = 0;
};

}  // namespace vantrel
