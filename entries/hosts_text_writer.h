#pragma once
// Writing hosts text: one line per row, nothing else.
#include <string>

#include "entries/entry_list.h"

namespace vantrel {

// Every row in list order as target IP, one blank, source domain and CR LF.
// Fields are written exactly as they are; an empty list gives empty text.
std::string HostsText(const EntryList& list);

}  // namespace vantrel
