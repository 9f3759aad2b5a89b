#pragma once
#include "platform/version_info.h"

namespace vantrel {

// The same strings the Windows version resource holds, from their one source.
class PosixVersionInfo : public VersionInfo {
 public:
  std::string Get(const std::string& key) override;
};

}  // namespace vantrel
