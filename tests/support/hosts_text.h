#pragma once
// The whole hosts text of a list in one string, as the program writes it.
#include <string>
#include <string_view>

#include "entries/entry_list.h"
#include "entries/hosts_text_writer.h"

namespace vantrel::testing {

inline std::string HostsText(const EntryList& list) {
  std::string text;
  EmitHostsText(list, [&text](std::string_view piece) {
    text.append(piece);
    return true;
  });
  return text;
}

}  // namespace vantrel::testing
