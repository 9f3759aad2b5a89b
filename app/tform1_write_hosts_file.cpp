// "Write entries to Windows Hosts File": the list becomes the active hosts
// file, which is left protected.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "app/busy_cursor.h"
#include "app/tform1.h"
#include "hostsfile/existence.h"
#include "hostsfile/protection.h"

namespace vantrel {
namespace {

constexpr const char* kRestartHint =
    "\r\nYou may need to restart you pc in order to apply the changes to your system.";

// Whether the save went through. Running out of memory on the way (the
// writer's buffer, the temporary file's name, the failure's text) is a failed
// save like any other: the old content is still in place.
bool Saved(TForm1& form, const std::string& path) {
  try {
    return static_cast<bool>(form.SaveHostsFile(path));
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void TForm1::WriteWindowsHostsFile(GroupItem*) {
  if (entries_.Count() == 0) {
    platform_.ui.ShowError("No entries in your hosts file list, nothing to write.");
    return;
  }
  FileSystem& files = platform_.files;
  // Without a hosts file the write creates one, protected like any other.
  std::optional<std::uint32_t> remembered;
  if (PathExists(files, HostsFilePath)) {
    remembered = UnprotectRemembering(files, HostsFilePath);
    if (!remembered) {
      platform_.ui.ShowError("Unable to change Windows hosts file protection in order to write!");
      return;
    }
  }

  BusyCursor busy(platform_.ui);
  const bool saved = Saved(*this, HostsFilePath);
  busy.Restore();
  if (!saved) {
    // The old content is still in place: so is its protection. Should that
    // fail, the status line must not go on claiming it.
    if (remembered && !files.SetAttributes(HostsFilePath, *remembered)) SetHostfileStatus();
    platform_.ui.ShowError("Unable to write to the Windows hosts file!");
    return;
  }
  // The new bytes are in place: the DNS client should stop answering from
  // what the old file said.
  platform_.resolverCache.Flush();

  if (SetReadOnlyFlag(files, HostsFilePath, true)) {
    platform_.ui.ShowInformation(std::string("Windows Hosts File written and protected.") +
                                 kRestartHint);
  } else {
    platform_.ui.ShowError(
        std::string("Windows Hosts File written, but we are unable to change the Windows hosts "
                    "file protection!") +
        kRestartHint);
  }
  SetHostfileStatus();
}

}  // namespace vantrel
