/*
 * Wraps one Win32 tooltip control owned by the group bar window, with a single tool whose
 * rectangle is moved to the hovered item. The constructor creates the control and adds the tool
 * with callback text; SetToolRect moves it, Relay feeds it the owner's mouse messages, and
 * AnswerTextRequest fills in its text on request. The answered strings are kept in members so the
 * pointers handed to the control stay valid after the call returns.
 */
#include "win32/group_bar_tooltip.h"

#include <commctrl.h>

#include <stdexcept>

namespace vantrel::win32 {
namespace {

constexpr UINT_PTR kToolId = 1;
constexpr int kMaxTipWidth = 300;  // long hints wrap

// Every message about the tool names it by this owner and id.
TTTOOLINFOA ToolInfo(HWND owner) {
  TTTOOLINFOA info{};
  info.cbSize = TTTOOLINFOA_V2_SIZE;
  info.hwnd = owner;
  info.uId = kToolId;
  return info;
}

}  // namespace

GroupBarTooltip::GroupBarTooltip(HWND owner) : owner_(owner) {
  tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner_, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  if (tooltip_ == nullptr) throw std::runtime_error("Cannot create the window");
  TTTOOLINFOA tool = ToolInfo(owner_);
  tool.lpszText = LPSTR_TEXTCALLBACKA;  // asked at show time, so hint changes count
  SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
}

GroupBarTooltip::~GroupBarTooltip() {
  if (tooltip_ != nullptr && IsWindow(tooltip_)) DestroyWindow(tooltip_);
}

void GroupBarTooltip::SetToolRect(const RECT& rect) {
  // An unchanged rect sends nothing, so a tip already showing stays up.
  if (EqualRect(&toolRect_, &rect)) return;
  toolRect_ = rect;
  TTTOOLINFOA tool = ToolInfo(owner_);
  tool.rect = rect;
  // Hidden before moving, so a tip for the old item does not linger over the new one.
  SendMessageA(tooltip_, TTM_POP, 0, 0);
  SendMessageA(tooltip_, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void GroupBarTooltip::Relay(UINT message, WPARAM wParam, LPARAM lParam, POINT at) {
  // The point is in client coordinates, as GroupBar passes it from lParam.
  MSG relay{owner_, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), at};
  SendMessageA(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}

bool GroupBarTooltip::AnswerTextRequest(NMHDR& header, std::string_view text) {
  if (header.hwndFrom != tooltip_) return false;
  // Copied into a member: lpszText must still point at live text after this returns.
  text_.assign(text);
  if (header.code == TTN_GETDISPINFOA) {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(&header);
    info->lpszText = text_.data();
    info->hinst = nullptr;
    return true;
  }
  if (header.code == TTN_GETDISPINFOW) {
    // A tooltip that talks in UTF-16 gets the same text in the ANSI code page.
    wideText_.assign(text_.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, text_.c_str(), -1, wideText_.data(),
                                           static_cast<int>(wideText_.size()));
    // The length counts the terminator; 0 means the conversion failed and the buffer is cut to one
    // element.
    wideText_.resize(length > 0 ? static_cast<std::size_t>(length) : 1);
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(&header);
    info->lpszText = wideText_.data();
    info->hinst = nullptr;
    return true;
  }
  return false;
}

}  // namespace vantrel::win32
