/*
 * The system folder, the executable's path and the screen's work area, read from Windows.
 */
#pragma once
#include "platform/system_info.h"

namespace vantrel::win32 {

class Win32SystemInfo : public SystemInfo {
 public:
  std::string SystemDirectory() override;
  std::string ExecutablePath() override;
  ScreenRect WorkArea() override;
};

}  // namespace vantrel::win32
