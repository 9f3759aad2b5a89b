#pragma once
#include <string>

namespace vantrel {

// One row of the list: bytes exactly as read or typed, never normalised.
struct HostsEntry {
  std::string TargetIP;
  std::string SourceDomain;

  bool operator==(const HostsEntry&) const = default;
};

}  // namespace vantrel
