#pragma once
// The hosts file's state and what the status items show for it.
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace vantrel {

enum class HostsFileState { Missing, Protected, Unprotected };

// The status line's colours, as COLORREF values (0x00BBGGRR).
constexpr std::uint32_t kColorRed = 0x0000FFu;    // RGB(255, 0, 0)
constexpr std::uint32_t kColorGreen = 0x008000u;  // RGB(0, 128, 0)

// What ProtectHostsFile does; kept in the action item's Tag.
enum HostsAction : std::int32_t { kActionUnprotect = 0, kActionProtect = 1, kActionCreate = 2 };

struct HostsStatusTexts {
  const char* statusCaption;
  std::uint32_t statusColor;  // COLORREF
  const char* actionCaption;
  std::int32_t actionCode;
  const char* actionHint;
};

// Missing when the existence test fails, else by the read-only bit.
HostsFileState DetectHostsFileState(FileSystem& files, const std::string& path);

const HostsStatusTexts& StatusTextsFor(HostsFileState state);

}  // namespace vantrel
