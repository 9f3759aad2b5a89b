#include "app/hosts_file_replacement.h"

#include <cstdint>

#include "app/busy_cursor.h"
#include "hostsfile/existence.h"
#include "hostsfile/protection.h"

namespace vantrel {
namespace {

constexpr const char* kRestartHint =
    "\r\nYou may need to restart you pc in order to apply the changes to your system.";

}  // namespace

void ReplaceHostsFile(Platform& platform, const std::string& path,
                      const std::function<void()>& refreshStatus,
                      const HostsFileReplacement& replacement) {
  using Refresh = HostsFileReplacement::Refresh;
  FileSystem& files = platform.files;
  UserInterface& ui = platform.ui;

  // Without a hosts file the content step creates one: nothing to clear.
  std::optional<std::uint32_t> remembered;
  if (replacement.protectionNotCleared != nullptr && PathExists(files, path)) {
    remembered = UnprotectRemembering(files, path);
    if (!remembered) {
      ui.ShowError(replacement.protectionNotCleared);
      return;
    }
  }
  // The old bytes are still in place: so is their protection. Should that
  // fail, the status line must not go on claiming it.
  const auto putAttributesBack = [&] {
    if (remembered && !files.SetAttributes(path, *remembered)) refreshStatus();
  };

  std::optional<BusyCursor> busy;
  if (replacement.busyCursor) busy.emplace(ui);
  std::optional<NotReplaced> notReplaced;
  try {
    notReplaced = replacement.write();
  } catch (...) {
    putAttributesBack();
    throw;
  }
  // The wait is over once the content step is: the cursor goes back at once,
  // unless the status line is to be refreshed while it still shows.
  if (busy && replacement.refresh != Refresh::BeforeTheCursor) busy->Restore();
  if (notReplaced) {
    putAttributesBack();
    if (busy) busy->Restore();
    if (notReplaced->kind == NotReplaced::Kind::Error)
      ui.ShowError(notReplaced->text);
    else
      ui.ShowInformation(notReplaced->text);
    if (replacement.refresh == Refresh::AfterAnyMessage) refreshStatus();
    return;
  }

  // The new bytes are in place: the DNS client should stop answering from
  // what the old file said.
  platform.resolverCache.Flush();
  bool protectedAsAsked = true;
  if (replacement.then == HostsFileReplacement::Then::Protect) {
    protectedAsAsked = SetReadOnlyFlag(files, path, true);
  } else if (remembered) {
    files.SetAttributes(path, *remembered);  // the refresh below shows what came of it
  }
  if (replacement.refresh == Refresh::BeforeTheCursor) refreshStatus();
  if (busy) busy->Restore();
  std::string text = protectedAsAsked ? replacement.done : replacement.doneUnprotected;
  if (replacement.restartHint) text += kRestartHint;
  if (protectedAsAsked)
    ui.ShowInformation(text);
  else
    ui.ShowError(text);
  if (replacement.refresh != Refresh::BeforeTheCursor) refreshStatus();
}

}  // namespace vantrel
