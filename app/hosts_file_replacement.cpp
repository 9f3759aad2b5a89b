#include "app/hosts_file_replacement.h"

#include <cstdint>
#include <utility>

#include "app/busy_cursor.h"
#include "hostsfile/existence.h"
#include "hostsfile/protection.h"

namespace vantrel {
namespace {

constexpr const char* kRestartHint =
    "\r\nYou may need to restart you pc in order to apply the changes to your system.";

}  // namespace

HostsFileReplacement HostsFileReplacement::Write(const char* notUnprotected, ContentStep write,
                                                 const char* done, const char* doneUnprotected) {
  return {Kind::Write, notUnprotected, std::move(write), done, doneUnprotected};
}

HostsFileReplacement HostsFileReplacement::Restore(const char* notUnprotected, ContentStep write,
                                                   const char* done) {
  return {Kind::Restore, notUnprotected, std::move(write), done, nullptr};
}

HostsFileReplacement HostsFileReplacement::Create(ContentStep write, const char* done) {
  return {Kind::Create, nullptr, std::move(write), done, nullptr};
}

void ReplaceHostsFile(Platform& platform, const std::string& path,
                      const std::function<void()>& refreshStatus,
                      const HostsFileReplacement& replacement) {
  using Kind = HostsFileReplacement::Kind;
  const Kind kind = replacement.kind_;
  FileSystem& files = platform.files;
  UserInterface& ui = platform.ui;

  // Creating never touches a file that is there; without a hosts file the
  // content step creates one: nothing to clear either way.
  std::optional<std::uint32_t> remembered;
  if (kind != Kind::Create && PathExists(files, path)) {
    remembered = UnprotectRemembering(files, path);
    if (!remembered) {
      ui.ShowError(replacement.notUnprotected_);
      return;
    }
  }
  // The old bytes are still in place: so is their protection. Should that
  // fail, the status line must not go on claiming it.
  const auto putAttributesBack = [&] {
    if (remembered && !files.SetAttributes(path, *remembered)) refreshStatus();
  };

  std::optional<BusyCursor> busy;
  if (kind != Kind::Create) busy.emplace(ui);
  std::optional<NotReplaced> notReplaced;
  try {
    notReplaced = replacement.write_();
  } catch (...) {
    putAttributesBack();
    throw;
  }
  // The wait is over once the content step is: the cursor goes back at once,
  // except when restoring, whose status line is refreshed while it still shows.
  if (busy && kind != Kind::Restore) busy->Restore();
  if (notReplaced) {
    putAttributesBack();
    if (busy) busy->Restore();
    if (notReplaced->kind == NotReplaced::Kind::Error)
      ui.ShowError(notReplaced->text);
    else
      ui.ShowInformation(notReplaced->text);
    if (kind == Kind::Create) refreshStatus();
    return;
  }

  // The new bytes are in place: the DNS client should stop answering from
  // what the old file said.
  platform.resolverCache.Flush();
  bool protectedAsAsked = true;
  if (kind == Kind::Write) {
    protectedAsAsked = SetReadOnlyFlag(files, path, true);
  } else if (remembered) {
    files.SetAttributes(path, *remembered);  // the refresh below shows what came of it
  }
  if (kind == Kind::Restore) refreshStatus();
  if (busy) busy->Restore();
  std::string text = protectedAsAsked ? replacement.done_ : replacement.doneUnprotected_;
  if (kind != Kind::Create) text += kRestartHint;
  if (protectedAsAsked)
    ui.ShowInformation(text);
  else
    ui.ShowError(text);
  if (kind != Kind::Restore) refreshStatus();
}

}  // namespace vantrel
