#pragma once
// Reading hosts text into the entry list: the two ways the program reads.
// Both walk the whole text with ForEachHostsEntry, one ReadHostsLine per
// line (entries/hosts_line_rule.h), on views into the text, so reading a
// large file costs no allocation per line.
#include <string>
#include <string_view>

#include "entries/entry_list.h"

namespace vantrel {

// Append every entry of `text` to the list, in text order; the caller
// brackets the change. AdoptHostsText hands the text to the list, whose rows
// then point into it (a file read in one piece costs no second copy);
// AppendHostsText copies the fields.
void AdoptHostsText(std::string&& text, EntryList& list);
void AppendHostsText(std::string_view text, EntryList& list);

}  // namespace vantrel
