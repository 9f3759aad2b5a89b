#pragma once
// System seam: facts about the machine and the running program. Paths are
// UTF-8, so a folder of any name comes through whole.
#include <cstdint>
#include <string>

namespace vantrel {

struct ScreenRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  // The Windows system folder, without a trailing backslash.
  virtual std::string SystemDirectory() = 0;
  // Full path of the running executable.
  virtual std::string ExecutablePath() = 0;
  // The desktop area not covered by the taskbar and docked bars.
  virtual ScreenRect WorkArea() = 0;
};

}  // namespace vantrel
