// "Write entries to Windows Hosts File": the list becomes the active hosts
// file, which is left protected.
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/hosts_file_replacement.h"
#include "app/tform1.h"

namespace vantrel {
namespace {

// How the save went. Running out of memory on the way (the writer's buffer,
// the temporary file's name, the failure's text) is a failed save like any
// other: the old content is still in place.
Outcome Saved(TForm1& form, const std::string& path) {
  try {
    return form.SaveHostsFile(path);
  } catch (const std::exception&) {
    return Outcome::Failure(std::string());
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
        Outcome saved = Saved(*this, HostsFilePath);
        if (saved) return std::nullopt;
        if (saved.targetTaken)
          return NotReplaced::AnotherProgramsFile(std::move(saved.oldFileParkedAs));
        return NotReplaced::Error("Unable to write to the Windows hosts file!",
                                  std::move(saved.oldFileParkedAs));
      },
      "Windows Hosts File written and protected.",
      "Windows Hosts File written, but we are unable to change the Windows hosts file "
      "protection!"));
}

}  // namespace vantrel
