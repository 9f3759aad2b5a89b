#pragma once
#include "platform/system_info.h"

namespace vantrel {

// Linux stand-in: a fixed Windows-like system folder, the real executable
// path from /proc, and a fixed 1024x768 work area.
class PosixSystemInfo : public SystemInfo {
 public:
  std::string SystemDirectory() override { return "C:\\windows\\system32"; }
  std::string ExecutablePath() override;
  ScreenRect WorkArea() override { return {0, 0, 1024, 768}; }
};

}  // namespace vantrel
