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

}  // namespace vantrel::win32
