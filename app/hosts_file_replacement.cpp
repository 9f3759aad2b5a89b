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

}  // namespace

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
  // fail, the status line must not go on claiming it.
  const auto putAttributesBack = [&] {
    if (remembered && !files.SetAttributes(path, *remembered)) refreshStatus();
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
    putAttributesBack();
    if (busy) busy->Restore();
    if (notReplaced->kind == NotReplaced::Kind::Error)
      ui.ShowError(notReplaced->text.String());
    else
      ui.ShowInformation(notReplaced->text.String());
    if (steps.refresh == StatusRefresh::AfterEveryMessage) refreshStatus();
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
