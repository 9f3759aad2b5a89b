#pragma once
// A message box's text that cannot be wrong at run time: it is made only
// from a string literal (or another character array that lives as long as
// the program), checked while compiling. A pointer, null or into a
// temporary string, does not convert, and an empty text does not compile.
#include <cstddef>
#include <string>

namespace vantrel {

class MessageText {
 public:
  template <std::size_t N>
  consteval MessageText(const char (&text)[N]) : text_(text) {
    // A throw here stops the compilation: the text must end at its last
    // character and hold at least one.
    if (N < 2 || std::char_traits<char>::length(text) != N - 1) throw "not a non-empty string literal";
  }

  std::string String() const { return text_; }

 private:
  const char* text_;
};

}  // namespace vantrel
