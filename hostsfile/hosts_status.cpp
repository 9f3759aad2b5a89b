/*
 * Classifies the hosts file as missing, protected or unprotected from its attributes. Each state
 * maps to fixed status and action texts, a colour and an action code for the status items.
 * Detecting the state reads the attributes once through PathExists and then once more for the
 * read-only bit.
 */
#include "hostsfile/hosts_status.h"

#include "hostsfile/existence.h"

namespace vantrel {
namespace {

// The texts are static constants, so the references StatusTextsFor returns stay valid for the
// whole run of the program.
constexpr HostsStatusTexts kMissing{"NO HOSTS FILE", kColorRed, "Create New Hosts File", kActionCreate,
                                    "Click to create a new default Windows hosts file."};
constexpr HostsStatusTexts kProtected{"PROTECTED", kColorGreen, "Unprotect Hosts File",
                                      kActionUnprotect,
                                      "Click to unprotect the Windows hosts file."};
constexpr HostsStatusTexts kUnprotected{"UNPROTECTED", kColorRed, "Protect Hosts File", kActionProtect,
                                        "Click to protect the Windows hosts file."};

}  // namespace

HostsFileState DetectHostsFileState(FileSystem& files, const std::string& path) {
  if (!PathExists(files, path)) return HostsFileState::Missing;
  // A second read that fails (gone in between) has every bit set: it reads
  // as protected, and the next refresh shows the file missing.
  const std::uint32_t attributes = files.GetAttributes(path);
  return (attributes & kAttributeReadOnly) != 0 ? HostsFileState::Protected
                                                : HostsFileState::Unprotected;
}

const HostsStatusTexts& StatusTextsFor(HostsFileState state) {
  switch (state) {
    case HostsFileState::Protected:
      return kProtected;
    case HostsFileState::Unprotected:
      return kUnprotected;
    case HostsFileState::Missing:
      break;
  }
  // Missing, and any value outside the enumeration, both fall through to the missing texts.
  return kMissing;
}

}  // namespace vantrel
