#pragma once
#include <string>

#include "platform/file_system.h"

namespace vantrel {

// A path exists for the program when its attributes can be read and it is
// not a folder.
bool PathExists(FileSystem& files, const std::string& path);

}  // namespace vantrel
