/*
 * Converts between UTF-8 or the ANSI code page and UTF-16 by asking Windows first for the needed
 * length, then converting into a buffer of exactly that size. WidePath tries its fixed buffer
 * first and takes the heap through Widen only when that conversion fails.
 */
#include "win32/wide_text.h"

#include <windows.h>

#include "win32/text_length.h"

namespace vantrel::win32 {
namespace {

// Bytes that are no valid UTF-8 become U+FFFD rather than being dropped.
std::wstring Widen(UINT codePage, std::string_view text) {
  // An empty text returns at once, since the length query fails for zero characters.
  if (text.empty()) return {};
  const int length = CheckedLength(text.size());
  // With an explicit length no terminator is counted, so the string's size is the text's own.
  const int needed = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), needed);
  return wide;
}

std::string Narrow(UINT codePage, std::wstring_view text) {
  if (text.empty()) return {};
  const int length = CheckedLength(text.size());
  const int needed =
      WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
  return narrow;
}

}  // namespace

WidePath::WidePath(std::string_view utf8) {
  short_[0] = L'\0';
  if (utf8.empty()) return;
  const int length = CheckedLength(utf8.size());
  // Fails with nothing written when the buffer is too small.
  const int written = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, short_, kShortLength - 1);
  if (written > 0) {
    short_[written] = L'\0';
    return;
  }
  long_ = Widen(CP_UTF8, utf8);
}

std::wstring WideFromUtf8(std::string_view text) { return Widen(CP_UTF8, text); }
std::string Utf8FromWide(std::wstring_view text) { return Narrow(CP_UTF8, text); }
std::wstring WideFromAnsi(std::string_view text) { return Widen(CP_ACP, text); }
std::string AnsiFromWide(std::wstring_view text) { return Narrow(CP_ACP, text); }

}  // namespace vantrel::win32
