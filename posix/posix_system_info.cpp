/*
 * Finds the running executable by reading the /proc/self/exe link, and gives an empty string when
 * that fails.
 */
#include "posix/posix_system_info.h"

#include <filesystem>
#include <system_error>

namespace vantrel {

std::string PosixSystemInfo::ExecutablePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace vantrel
