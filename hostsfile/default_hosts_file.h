#pragma once
// The hosts file the program creates when there is none.
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace vantrel {

// 17 comment lines, an empty line and "127.0.0.1     localhost", each ending
// in CR LF. Read back, it holds exactly one entry.
extern const std::string_view DefaultHostsText;

enum class DefaultHostsResult {
  Created,
  AlreadyThere,  // a file appeared at the path meanwhile; it was not touched
  Failed,        // a folder at the path, no folder for it, access refused...
};

// Creates the file with DefaultHostsText and normal attributes. The file is
// created only if nothing is at the path yet, in the same step that checks,
// so a hosts file that appeared since the status was shown is never
// overwritten. The file is marked for deletion until it is whole: a write
// that fails halfway, or a process killed meanwhile, leaves nothing, and
// nothing is ever removed by its name. (A file system that cannot mark
// files keeps what a failed write left.)
DefaultHostsResult CreateDefaultHostsFile(FileSystem& files, const std::string& path);

}  // namespace vantrel
