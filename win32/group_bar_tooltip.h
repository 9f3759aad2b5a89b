#pragma once
// The group bar's tooltip: one tool whose rectangle follows the hovered item,
// with its text asked for at show time.
#include <windows.h>

#include <string>
#include <string_view>

namespace vantrel::win32 {

class GroupBarTooltip {
 public:
  // Throws when Windows cannot make the tooltip.
  explicit GroupBarTooltip(HWND owner);
  ~GroupBarTooltip();
  GroupBarTooltip(const GroupBarTooltip&) = delete;
  GroupBarTooltip& operator=(const GroupBarTooltip&) = delete;

  HWND Handle() const { return tooltip_; }
  // Where the tool lies in the owner's client area; empty: nowhere. A tip on
  // show for the old place is hidden.
  void SetToolRect(const RECT& rect);
  // Hands a mouse message of the owner on, so the tooltip can time its show.
  void Relay(UINT message, WPARAM wParam, LPARAM lParam, POINT at);
  // Answers the tooltip's request for its text, if `header` is one.
  bool AnswerTextRequest(NMHDR& header, std::string_view text);

 private:
  HWND owner_;
  HWND tooltip_ = nullptr;
  RECT toolRect_{};
  // Kept alive while the tooltip reads them.
  std::string text_;
  std::wstring wideText_;
};

}  // namespace vantrel::win32
