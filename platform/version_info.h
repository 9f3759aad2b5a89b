#pragma once
// Version seam: named strings of the running executable's version information.
#include <string>

namespace vantrel {

class VersionInfo {
 public:
  virtual ~VersionInfo() = default;
  // Empty when the key or the version information is missing.
  virtual std::string Get(const std::string& key) = 0;
};

}  // namespace vantrel
