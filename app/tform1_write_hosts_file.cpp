// "Write entries to Windows Hosts File": the list becomes the active hosts
// file, which is left protected.
#include <exception>
#include <optional>
#include <string>

#include "app/hosts_file_replacement.h"
#include "app/tform1.h"

namespace vantrel {
namespace {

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
  // Without a hosts file the write creates one, protected like any other.
  ReplaceSystemHostsFile(HostsFileReplacement::Write(
      "Unable to change Windows hosts file protection in order to write!",
      [this]() -> std::optional<NotReplaced> {
        if (Saved(*this, HostsFilePath)) return std::nullopt;
        return NotReplaced::Error("Unable to write to the Windows hosts file!");
      },
      "Windows Hosts File written and protected.",
      "Windows Hosts File written, but we are unable to change the Windows hosts file "
      "protection!"));
}

}  // namespace vantrel
