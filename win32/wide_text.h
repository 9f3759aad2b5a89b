#pragma once
// Text at the boundary of the W functions. Paths travel through the program
// as UTF-8 and through Windows as UTF-16, so any folder or file name
// survives; the program's other texts are in the ANSI code page, as the A
// functions would read them.
#include <string>
#include <string_view>

namespace vantrel::win32 {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// Characters the ANSI code page lacks become its default character ("?"),
// as they would through an A function.
std::wstring WideFromAnsi(std::string_view text);
std::string AnsiFromWide(std::wstring_view text);

// A UTF-8 path made ready for one W call. A path of ordinary length is
// converted into the object's own buffer, so that putting a file's
// protection back or removing a temporary file still works when memory has
// run out; only longer paths take the heap.
class WidePath {
 public:
  explicit WidePath(std::string_view utf8);
  WidePath(const WidePath&) = delete;
  WidePath& operator=(const WidePath&) = delete;
  const wchar_t* c_str() const { return long_.empty() ? short_ : long_.c_str(); }

 private:
  static constexpr int kShortLength = 520;
  wchar_t short_[kShortLength];
  std::wstring long_;
};

}  // namespace vantrel::win32
