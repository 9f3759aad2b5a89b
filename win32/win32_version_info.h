#pragma once
// Version strings of the running executable, read from its own version
// resource. Parsing it here keeps version.dll out of the imports.
#include <span>
#include <string>

#include "platform/version_info.h"

namespace vantrel::win32 {

class Win32VersionInfo : public VersionInfo {
 public:
  Win32VersionInfo();
  // Empty when the key or the version resource is missing.
  std::string Get(const std::string& key) override;

 private:
  std::span<const unsigned char> resource_;  // mapped with the module, never freed
};

}  // namespace vantrel::win32
