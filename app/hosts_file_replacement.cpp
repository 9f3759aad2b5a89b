#include "app/hosts_file_replacement.h"

#include <cstdint>
#include <utility>

#include "app/busy_cursor.h"
#include "hostsfile/existence.h"
#include "hostsfile/protection.h"

namespace vantrel {
namespace {

constexpr char kRestartHint[] =
    "\r\nYou may need to restart you pc in order to apply the changes to your system.";

// The box's text, with the parked old file named on a line of its own.
std::string TextOf(const NotReplaced& notReplaced) {
  std::string text = notReplaced.text.String();
  if (notReplaced.oldFileParkedAs.empty()) return text;
  if (notReplaced.anotherProgramsFile)
    return text + "\r\nThe previous Windows hosts file was kept as \"" +
           notReplaced.oldFileParkedAs + "\".";
  return text + "\r\nThe Windows hosts file is missing now: its previous content is in \"" +
         notReplaced.oldFileParkedAs + "\". Rename that file to hosts to bring it back.";
}

}  // namespace

NotReplaced NotReplaced::AnotherProgramsFile(std::string oldFileParkedAs) {
  return {Kind::Error,
          "Another program created the Windows hosts file in the meantime, so it was left as it is "
          "and nothing was written to it.",
          std::move(oldFileParkedAs), true};
}

void ReplaceHostsFile(Platform& platform, const std::string& path,
                      const std::function<void()>& refreshStatus,
                      const HostsFileReplacement& replacement) {
  using Cursor = HostsFileReplacement::Cursor;
  using StatusRefresh = HostsFileReplacement::StatusRefresh;
  const HostsFileReplacement::Steps& steps = replacement.steps_;
  FileSystem& files = platform.files;
  UserInterface& ui = platform.ui;

  // Without a hosts file the content step creates one: nothing to clear.
  std::optional<std::uint32_t> remembered;
  if (steps.clearsProtection && PathExists(files, path)) {
    remembered = UnprotectRemembering(files, path);
    if (!remembered) {
      ui.ShowError(steps.clearsProtection->String());
      return;
    }
  }
  // The old bytes are still in place: so is their protection. Should that
  // fail, the status line must not go on claiming it. Tells whether it refreshed.
  const auto putAttributesBack = [&] {
    if (!remembered || files.SetAttributes(path, *remembered)) return false;
    refreshStatus();
    return true;
  };

  std::optional<BusyCursor> busy;
  if (steps.cursor != Cursor::None) busy.emplace(ui);
  std::optional<NotReplaced> notReplaced;
  try {
    notReplaced = steps.write();
  } catch (...) {
    putAttributesBack();
    throw;
  }
  if (busy && steps.cursor == Cursor::WhileContentStep) busy->Restore();
  if (notReplaced) {
    const bool refreshed = putAttributesBack();
    if (busy) busy->Restore();
    if (notReplaced->kind == NotReplaced::Kind::Error)
      ui.ShowError(TextOf(*notReplaced));
    else
      ui.ShowInformation(TextOf(*notReplaced));
    // Another file, or none, may stand at the name now: the status shows it.
    const bool fileChanged =
        notReplaced->anotherProgramsFile || !notReplaced->oldFileParkedAs.empty();
    if (!refreshed && (steps.refresh == StatusRefresh::AfterEveryMessage || fileChanged))
      refreshStatus();
    return;
  }

  // The new bytes are in place: the DNS client should stop answering from
  // what the old file said.
  platform.resolverCache.Flush();
  bool protectedAsAsked = true;
  if (steps.protectsAfter) {
    protectedAsAsked = SetReadOnlyFlag(files, path, true);
  } else if (remembered) {
    files.SetAttributes(path, *remembered);  // the refresh shows what came of it
  }
  if (steps.refresh == StatusRefresh::BeforeSuccessMessage) refreshStatus();
  if (busy) busy->Restore();
  std::string text = protectedAsAsked ? steps.done.String() : steps.protectsAfter->String();
  if (steps.restartHint) text += kRestartHint;
  if (protectedAsAsked)
    ui.ShowInformation(text);
  else
    ui.ShowError(text);
  if (steps.refresh != StatusRefresh::BeforeSuccessMessage) refreshStatus();
}

}  // namespace vantrel
