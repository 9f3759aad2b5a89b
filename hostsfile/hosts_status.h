#pragma once
// The hosts file's state and what the status items show for it.
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace vantrel {

enum class HostsFileState { Missing, Protected, Unprotected };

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
