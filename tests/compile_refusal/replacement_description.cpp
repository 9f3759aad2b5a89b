// Texts of a replacing command's description that must not compile, where
// only compiling can tell: MessageText's check runs while compiling. (What
// does not convert at all, a pointer or a null content step, the native
// test asks of the types.) The test runs the compiler once per VANTREL_CASE
// and expects it to refuse each; case 0, sound, must compile, so that a
// refusal is the case's own.
#include <optional>

#include "app/hosts_file_replacement.h"

namespace vantrel {

std::optional<NotReplaced> Done() { return std::nullopt; }

void Describe() {
#if VANTREL_CASE == 0
  static constexpr char kDone[] = "done";  // lives as long as the program
  HostsFileReplacement::Create(Done, kDone);
  HostsFileReplacement::Write("not cleared", [] { return Done(); }, "done", "done, unprotected");
#elif VANTREL_CASE == 1  // an empty text
  HostsFileReplacement::Create(Done, "");
#elif VANTREL_CASE == 2  // a text cut short by a NUL
  HostsFileReplacement::Create(Done, "done\0 and more");
#elif VANTREL_CASE == 3  // an array that goes away with the function
  const char done[] = "done";
  HostsFileReplacement::Create(Done, done);
#else
#error "no such case"
#endif
}

}  // namespace vantrel
