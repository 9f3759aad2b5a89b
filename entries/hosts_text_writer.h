#pragma once
// Writing hosts text: one line per row, nothing else.
#include <functional>
#include <string>
#include <string_view>

#include "entries/entry_list.h"

namespace vantrel {

// Every row in list order as target IP, one blank, source domain and CR LF,
// handed to `emit` in consecutive pieces of about a megabyte, so that a large
// list is written through one small reused buffer. Fields are written exactly
// as they are; an empty list gives no text. Stops and returns false as soon
// as `emit` does.
bool EmitHostsText(const EntryList& list, const std::function<bool(std::string_view)>& emit);

}  // namespace vantrel
