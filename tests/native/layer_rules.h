// The one table of which product folder may include which, and the check of
// one source file's #include lines against it. Paths are relative to the
// source tree's root, with forward slashes ("entries/entry_list.h").
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::layers {

// Whether a path names a file of the source tree.
using FileExists = std::function<bool(const std::string& treePath)>;

// One message per broken rule: "<file>:<line>: <include> <what is wrong>".
std::vector<std::string> CheckIncludes(const std::string& file, std::string_view text,
                                       const FileExists& exists);

// The product folders whose files are checked, in the order of the table.
const std::vector<std::string_view>& ProductFolders();

}  // namespace vantrel::layers
