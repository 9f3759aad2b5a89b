// Remembering which command groups are open, in the settings file beside the
// executable.
#include "app/app_error.h"
#include "app/panel_state.h"
#include "app/tform1.h"

namespace vantrel {

std::string TForm1::SettingsPath() { return SettingsPathFor(platform_.system.ExecutablePath()); }

void TForm1::LoadGroupState() {
  const std::string path = SettingsPath();
  // Without the executable's own path there is no settings file to read; a
  // bare ".ini" would send the profile functions to the Windows folder.
  if (platform_.system.ExecutablePath().empty()) return;
  auto& groups = RzGroupBar1.Groups();
  for (int index = 0; index < static_cast<int>(groups.size()); ++index) {
    const std::string value =
        platform_.profile.ReadString(path, kGroupStateSection, GroupStateKey(index));
    groups[index].SetOpened(GroupOpenFromValue(value));
  }
}

void TForm1::SaveGroupState() {
  const std::string path = SettingsPath();
  if (platform_.system.ExecutablePath().empty()) throw AppError("Unable to write to " + path);
  const auto& groups = RzGroupBar1.Groups();
  for (int index = 0; index < static_cast<int>(groups.size()); ++index) {
    const char* value = groups[index].Opened() ? "1" : "0";
    // Keys written before a failing one stay written.
    if (!platform_.profile.WriteString(path, kGroupStateSection, GroupStateKey(index), value)) {
      throw AppError("Unable to write to " + path);
    }
  }
}

}  // namespace vantrel
