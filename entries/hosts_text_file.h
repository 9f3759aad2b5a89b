#pragma once
// Hosts text files on disk: reading one whole, writing the list as one.
#include <string>

#include "entries/entry_list.h"
#include "platform/file_system.h"
#include "platform/outcome.h"

namespace vantrel {

// Reads the whole file into `text` in one piece; other programs may read it
// meanwhile but not write it. A failure reads "Cannot open file "<path>".
// <system text>".
Outcome ReadHostsTextFile(FileSystem& files, const std::string& fileName, std::string& text);

// Writes every row as hosts text and puts the file in place in one step, so a
// failure leaves an existing file as it was. Streamed through a small buffer:
// the whole text never sits in memory.
Outcome WriteHostsTextFile(FileSystem& files, const std::string& fileName, const EntryList& list);

}  // namespace vantrel
